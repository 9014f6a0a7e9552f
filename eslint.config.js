// Lint of the page, content, service and test code. Formatting is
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
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import fixedTexts from './web/fixedTexts.mjs';
import { pageRules } from './scripts/page-lint-rules.mjs';

/**
 * The page's folders from the bottom up. A folder imports only from its own
 * folder and the rows below it; folders of one row do not import each other,
 * so no screen folder imports another. Every folder of web/ must be listed
 * (rule `page/listed-folder`), and a listed folder may import nothing else of
 * web/, so a new folder is covered as soon as it exists.
 */
const pageLayers = [
  ['web/shell'],
  ['web/bank', 'web/account'],
  ['web/frame'],
  ['web/engine'],
  ['web/modes', 'web/reference', 'web/home', 'web/settings', 'web/profile'],
  ['web/app'],
];

const root = path.dirname(fileURLToPath(import.meta.url));

const layerZones = pageLayers.flatMap((row, i) =>
  row.map((folder) => ({
    target: `./${folder}`,
    from: './web',
    except: [folder, ...pageLayers.slice(0, i).flat()].map((allowed) => `./${allowed.slice('web/'.length)}`),
    message: 'The page imports one way only: see ARCHITECTURE.md.',
  })),
);

/** Rules of this repository that no plugin has. */
const page = pageRules({ root, fixedTexts, layers: pageLayers });

/**
 * Libraries the first frame must not carry: each is loaded with import() by
 * its one loader; everywhere else only its types may be imported.
 */
const lazyLibraries = [
  { pattern: '@supabase/*', loader: 'web/account/backendClient.ts', what: 'the service client' },
  { pattern: '@sentry/*', loader: 'web/app/errorReport.ts', what: 'the error-report library' },
];
const lazyLibraryOf = (pattern) => `/^${pattern.replace('/*', '\\/')}/`;
const lazyLoadSelector = (libraries) =>
  libraries.map(({ pattern }) => `ImportExpression[source.value=${lazyLibraryOf(pattern)}]`).join(', ');
const lazyLoadRule = (libraries) => [
  'error',
  {
    selector: lazyLoadSelector(libraries),
    message: 'Only its loader loads this library (see the start-up rule in ARCHITECTURE.md).',
  },
];

const boundaryZones = [
  ...layerZones,
  // The test set-up and the build constants' declarations sit beside the rows, in none of them.
  {
    target: './web/*',
    from: './web',
    message: 'A file directly in web/ belongs to no row and imports nothing of the page.',
  },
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
    ignores: [
      'build/**',
      'dist/**',
      'node_modules/**',
      'src/**',
      'tests/host/fixture-dist/**',
      'web/bank/imageSizes.generated.ts',
    ],
  },
  {
    // Node scripts: this file, the build scripts and the host's window tests.
    files: ['**/*.{js,mjs}'],
    extends: [js.configs.recommended],
    languageOptions: { globals: globals.node },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
  },
  {
    files: ['**/*.{ts,tsx,mts}'],
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    languageOptions: {
      globals: { ...globals.browser, ...globals.node },
    },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    plugins: { import: importX, 'check-file': checkFile, page },
    settings: {
      ...importX.flatConfigs.typescript.settings,
      'import-x/resolver': undefined,
      'import-x/resolver-next': [createTypeScriptImportResolver({ project: './tsconfig.json' })],
    },
    rules: {
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
      'import/no-cycle': 'error',
      'import/no-restricted-paths': ['error', { zones: boundaryZones }],
      'page/listed-folder': 'error',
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
    files: ['web/**/*.{ts,tsx}'],
    ignores: ['web/**/*.test.{ts,tsx}', 'web/**/*.testing.{ts,tsx}', 'web/engine/testPage/**'],
    rules: { 'page/fixed-text': 'error' },
  },
  {
    // Start-up: the service client and the error-report library stay out of the main module.
    files: ['web/**/*.{ts,tsx}'],
    ignores: ['web/**/*.test.{ts,tsx}'],
    rules: {
      '@typescript-eslint/no-restricted-imports': [
        'error',
        {
          patterns: lazyLibraries.map(({ pattern, loader, what }) => ({
            group: [pattern],
            allowTypeImports: true,
            message: `Only ${loader} loads ${what}, with import(); elsewhere use "import type".`,
          })),
        },
      ],
      'no-restricted-syntax': lazyLoadRule(lazyLibraries),
    },
  },
  ...lazyLibraries.map((library) => ({
    files: [library.loader],
    rules: { 'no-restricted-syntax': lazyLoadRule(lazyLibraries.filter((other) => other !== library)) },
  })),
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
