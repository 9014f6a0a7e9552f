import { describe, expect, test } from 'vitest';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { KEPT_UNREAD_KEYS, messages, type MessageTree } from './messages';
import { translate } from './language';

function keysOf(tree: MessageTree, prefix = ''): string[] {
  return Object.entries(tree).flatMap(([name, node]) =>
    typeof node === 'string' ? [prefix + name] : keysOf(node, `${prefix}${name}.`),
  );
}

function sourceFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name) ? [path] : [];
  });
}

const languages = ['uz-lat', 'uz', 'ru'] as const;
const webRoot = join(import.meta.dirname, '..');

describe('message catalogue', () => {
  test('the three trees hold the same 176 keys in 13 sections, each a non-empty text', () => {
    const reference = keysOf(messages['uz-lat']).sort();
    expect(reference).toHaveLength(176);
    expect(Object.keys(messages['uz-lat'])).toHaveLength(13);
    for (const language of languages) {
      expect(keysOf(messages[language]).sort()).toEqual(reference);
      for (const key of reference) expect(translate(language, key)).not.toBe('');
    }
  });

  test('every key the page code reads resolves in each language', () => {
    const read = new Set<string>();
    const patterns = [/\bt\(\s*['"]([\w.]+)['"]\s*\)/g, /\b(?:titleKey|descKey)\s*:\s*['"]([\w.]+)['"]/g];
    for (const file of sourceFiles(webRoot)) {
      const text = readFileSync(file, 'utf8');
      for (const pattern of patterns) for (const match of text.matchAll(pattern)) read.add(match[1]);
    }
    for (const key of read)
      for (const language of languages) expect(translate(language, key), `${language} ${key}`).not.toBe(key);
  });

  test('every key is read by the page or kept on purpose, never both', () => {
    const kept = new Set<string>(KEPT_UNREAD_KEYS);
    expect(kept.size).toBe(29);
    const source = sourceFiles(webRoot)
      .filter((file) => !file.endsWith('messages.ts'))
      .map((file) => readFileSync(file, 'utf8'))
      .join('\n');
    for (const key of keysOf(messages['uz-lat'])) {
      expect(source.includes(`'${key}'`) !== kept.has(key), key).toBe(true);
    }
  });

  test.each([
    ['uz-lat', 'settings.darkMode', "Qorong'u rejim"],
    ['ru', 'settings.darkMode', 'Тёмная тема'],
    ['uz-lat', 'pages.items', 'ta'],
    ['uz', 'pages.items', 'та'],
    ['ru', 'pages.items', 'шт'],
    ['ru', 'pages.qiyinSavollarQator', '{n} вопросов · {x} ошибок'],
    ['uz', 'home.exitAppDesc', 'Rulmon иловаси тўлиқ ёпилади.'],
  ] as const)('%s %s reads %s', (language, key, text) => {
    expect(translate(language, key)).toBe(text);
  });

  test('language names keep their script in every language; placeholders stay in order', () => {
    for (const language of languages) {
      expect(translate(language, 'nav.langCyrillic').startsWith('ЎЗ')).toBe(true);
      expect(translate(language, 'nav.langLatin').startsWith('UZ')).toBe(true);
      expect(translate(language, 'nav.langRussian').startsWith('RU')).toBe(true);
      expect(translate(language, 'pages.qiyinSavollarQator')).toMatch(/\{n\}.*\{x\}/);
      expect(translate(language, 'pages.qiyinSavollarQanday')).toMatch(/\{s\}.*\{x\}/);
    }
  });
});

test('no word of the Cyrillic and Russian trees mixes Latin and Cyrillic letters', () => {
  for (const language of ['uz', 'ru'] as const) {
    for (const key of keysOf(messages[language])) {
      for (const word of translate(language, key).split(/[^\p{L}]+/u)) {
        const mixed = /\p{Script=Latin}/u.test(word) && /\p{Script=Cyrillic}/u.test(word);
        expect(mixed, `${language} ${key}: ${word}`).toBe(false);
      }
    }
  }
});
