import type { ESLint } from 'eslint';

export function pageRules(options: {
  root: string;
  fixedTexts: Record<string, string[]>;
  layers: string[][];
}): ESLint.Plugin & { rules: Record<'fixed-text' | 'listed-folder', import('eslint').Rule.RuleModule> };
