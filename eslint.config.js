// Lint of the page, content, service and browser-test TypeScript. Formatting is
// Prettier's (checked on its own); the rules here are about meaning and about
// the direction of imports between the page's folders (see ARCHITECTURE.md).
import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import jsxA11y from 'eslint-plugin-jsx-a11y';
import importX from 'eslint-plugin-import-x';
import { createTypeScriptImportResolver } from 'eslint-import-resolver-typescript';
import checkFile from 'eslint-plugin-check-file';
import prettier from 'eslint-config-prettier';
import globals from 'globals';

/**
 * The page's folders from the bottom up. A folder imports only from the rows
 * below its own; folders of one row do not import each other, so no screen
 * folder imports another.
 */
const pageLayers = [
  ['web/shell'],
  ['web/bank', 'web/account'],
  ['web/frame'],
  ['web/engine'],
  ['web/modes', 'web/reference', 'web/home', 'web/settings', 'web/profile'],
  ['web/app'],
];

const layerZones = pageLayers
  .flatMap((row, i) =>
    row.map((folder) => ({
      target: `./${folder}`,
      from: pageLayers
        .slice(i)
        .flat()
        .filter((other) => other !== folder)
        .map((other) => `./${other}`),
      message: 'The page imports one way only: see ARCHITECTURE.md.',
    })),
  )
  .filter((zone) => zone.from.length > 0);

const boundaryZones = [
  ...layerZones,
  { target: './web', from: ['./content', './service'], message: 'The page stands on its own.' },
  { target: './service', from: ['./web', './content'], message: 'The service stands on its own.' },
  { target: './content', from: './service', message: 'The content build does not need the service.' },
  {
    target: './content',
    from: './web',
    except: ['./bank', './reference'],
    message: 'The content build uses only the bank types and the reference tables of the page.',
  },
];

export default tseslint.config(
  {
    ignores: ['build/**', 'dist/**', 'node_modules/**', 'src/**', 'tests/host/**', 'web/bank/imageSizes.generated.ts'],
  },
  {
    files: ['**/*.{ts,tsx,mts}'],
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    languageOptions: {
      globals: { ...globals.browser, ...globals.node },
    },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    plugins: { import: importX, 'check-file': checkFile },
    settings: {
      ...importX.flatConfigs.typescript.settings,
      'import-x/resolver': undefined,
      'import-x/resolver-next': [createTypeScriptImportResolver({ project: './tsconfig.json' })],
    },
    rules: {
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
      'import/no-cycle': 'error',
      'import/no-restricted-paths': ['error', { zones: boundaryZones }],
      'import/no-self-import': 'error',
      'import/no-useless-path-segments': 'error',
      // Components in PascalCase, every other module in camelCase; ".test", ".spec",
      // ".config" and ".generated" stand between the name and the extension.
      'check-file/filename-naming-convention': [
        'error',
        {
          '{web,content,service,tests}/**/*.tsx': '+([A-Za-z0-9])',
          '{web,content,service,tests}/**/*.ts': 'CAMEL_CASE',
        },
        { ignoreMiddleExtensions: true },
      ],
      'check-file/folder-naming-convention': ['error', { '{web,content,service,tests}/**/': 'CAMEL_CASE' }],
    },
  },
  {
    files: ['web/**/*.tsx'],
    extends: [reactHooks.configs.flat.recommended, jsxA11y.flatConfigs.recommended],
    rules: {
      // The kit's label keeps a double click from selecting its text; that is no interaction of its own.
      'jsx-a11y/no-noninteractive-element-interactions': [
        'error',
        {
          handlers: ['onClick', 'onError', 'onLoad', 'onMouseDown', 'onMouseUp', 'onKeyPress', 'onKeyDown', 'onKeyUp'],
          alert: ['onKeyUp', 'onKeyDown', 'onKeyPress'],
          body: ['onError', 'onLoad'],
          dialog: ['onKeyDown', 'onKeyUp', 'onKeyPress'],
          iframe: ['onError', 'onLoad'],
          img: ['onError', 'onLoad'],
          label: ['onMouseDown'],
        },
      ],
    },
  },
  {
    // The page's account tests run against the local service, which they start and fill.
    files: ['web/**/*.service.test.{ts,tsx}'],
    rules: {
      'import/no-restricted-paths': [
        'error',
        { zones: boundaryZones.map((zone) => (zone.target === './web' ? { ...zone, from: ['./content'] } : zone)) },
      ],
    },
  },
  prettier,
);
