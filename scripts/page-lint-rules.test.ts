// @vitest-environment node
// The repository's own lint rules on small sources, and the page's import rows
// through the real lint configuration.
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ESLint, RuleTester } from 'eslint';
import tseslint from 'typescript-eslint';
import { describe, expect, it } from 'vitest';
import { pageRules } from './page-lint-rules.mjs';

RuleTester.describe = describe;
RuleTester.it = it;
RuleTester.itOnly = it.only;

const root = fileURLToPath(new URL('..', import.meta.url));
const at = (file: string) => join(root, file);
const screen = at('web/home/Screen.tsx');

const { rules } = pageRules({
  root,
  fixedTexts: {
    'web/home/Screen.tsx': ['Rulmon', 'Variant ${}'],
    'web/home/notices.ts': ['Saqlandi'],
  },
  layers: [['web/shell'], ['web/home', 'web/app']],
});

const tester = new RuleTester({
  languageOptions: { parser: tseslint.parser, parserOptions: { ecmaFeatures: { jsx: true } } },
});

const literal = (text: string) => ({ messageId: 'literal', data: { text } });
/** Listed texts that a case does not write (reported first: at the file's start). */
const stale = (...texts: string[]) => texts.map((text) => ({ messageId: 'stale', data: { text } }));

describe('page/fixed-text', () => {
  tester.run('fixed-text', rules['fixed-text'], {
    valid: [
      // Listed texts, catalogue texts, and strings that are no text of the interface.
      {
        filename: screen,
        code: `const f = (n: number) => <h1 className="text-lg" title={t('home.title')}>Rulmon{' '}{\`Variant \${n}\`}</h1>;`,
      },
      { filename: at('web/home/notices.ts'), code: `toast.success('Saqlandi'); const key = 'results'; save(key);` },
      // A constant that is never shown, a condition's operands and a value without letters.
      {
        filename: at('web/home/Other.tsx'),
        code: `const mode = 'exam'; const X = () => <p>{mode === 'exam' ? t('a') : t('b')}<Tile value="90%" /></p>;`,
      },
    ],
    invalid: [
      // JSX children and the text attributes, directly or as a branch of a condition.
      {
        filename: screen,
        code: `const X = ({ a }) => <div aria-label="Bosh" title={a ? 'Ha' : t('no')}>Salom {a && 'dunyo'}</div>;`,
        errors: [...stale('Rulmon', 'Variant ${}'), literal('Bosh'), literal('Ha'), literal('Salom'), literal('dunyo')],
      },
      // The value attribute.
      {
        filename: screen,
        code: `const X = ({ days }) => <Field value={days === null ? null : \`\${days} kun\`} />;`,
        errors: [...stale('Rulmon', 'Variant ${}'), literal('${} kun')],
      },
      // A constant, a template in a variable and a later assignment, read where they are shown.
      {
        filename: screen,
        code: `const TITLE = 'Sarlavha';
          function X({ n }) {
            const label = \`\${n} ta savol\`;
            let note = t('x');
            if (n > 1) note = 'Ko\\'p';
            return <section title={TITLE}>{label}<p>{note}</p></section>;
          }`,
        errors: [...stale('Rulmon', 'Variant ${}'), literal('Sarlavha'), literal('${} ta savol'), literal("Ko'p")],
      },
      // A literal inside a shown template.
      {
        filename: screen,
        code: `const X = ({ n }) => <p>{\`\${n} \${n === 1 ? 'savol' : 'savollar'}\`}</p>;`,
        errors: [...stale('Rulmon', 'Variant ${}'), literal('savol'), literal('savollar')],
      },
      // Notifications, in a module without JSX: the text, and the title and description of the single-slot form.
      {
        filename: at('web/home/notices.ts'),
        code: `toast.error(\`Xato: \${e}\`);
          toast({ title: 'Tugadi', description: cond ? 'Qayta kiring' : t('x'), variant: 'destructive' });
          const gone = 'Chiqdingiz'; toast(gone);`,
        errors: [
          ...stale('Saqlandi'),
          literal('Xato: ${}'),
          literal('Tugadi'),
          literal('Qayta kiring'),
          literal('Chiqdingiz'),
        ],
      },
      // A listed text the file no longer writes.
      { filename: screen, code: `const X = () => <h1>Rulmon</h1>;`, errors: stale('Variant ${}') },
    ],
  });
});

describe('page/listed-folder', () => {
  tester.run('listed-folder', rules['listed-folder'], {
    valid: [
      { filename: at('web/home/HomePage.tsx'), code: 'export {};' },
      { filename: at('web/shell/kit/button.tsx'), code: 'export {};' },
      // A file directly in web/ is in no folder; the import rows keep it to itself (below).
      { filename: at('web/testSetup.ts'), code: 'export {};' },
      { filename: at('content/lib/x.ts'), code: 'export {};' },
    ],
    invalid: [
      {
        filename: at('web/newscreen/Page.tsx'),
        code: 'export {};',
        errors: [{ messageId: 'unlisted', data: { folder: 'newscreen' } }],
      },
      {
        filename: at('web/other/deeper/Page.tsx'),
        code: 'export {};',
        errors: [{ messageId: 'unlisted', data: { folder: 'other' } }],
      },
    ],
  });
});

describe('import rows of the page (the real configuration)', () => {
  const eslint = new ESLint({ cwd: root });
  const problems = async (file: string, code: string) => {
    const [result] = await eslint.lintText(code, { filePath: at(file) });
    return result.messages.filter((m) => m.ruleId === 'import/no-restricted-paths').map((m) => m.message);
  };

  it.each([
    // A file directly in web/ belongs to no row.
    ['web/stray.ts', `import { cn } from './shell/kit/cn';\nexport const x = cn;\n`, 1],
    ['web/account/x.ts', `import { cn } from '../shell/kit/cn';\nexport const x = cn;\n`, 0],
    ['web/shell/x.ts', `import { forceSignOut } from '../account/session';\nexport const x = forceSignOut;\n`, 1],
    // A page test that needs the service may start it, in any folder.
    [
      'web/home/x.service.test.ts',
      `import { readLocalConfig } from '../../service/local/config';\nexport const x = readLocalConfig;\n`,
      0,
    ],
    [
      'web/home/x.test.ts',
      `import { readLocalConfig } from '../../service/local/config';\nexport const x = readLocalConfig;\n`,
      1,
    ],
  ])(
    '%s: %#',
    async (file, code, count) => {
      expect(await problems(file, code)).toHaveLength(count);
    },
    60_000,
  );
});
