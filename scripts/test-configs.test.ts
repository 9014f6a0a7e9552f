// @vitest-environment node
// Each unit test file runs under exactly one of the three Vitest configurations.
import { readdirSync } from 'node:fs';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { createVitest, type Vitest } from 'vitest/node';

const root = fileURLToPath(new URL('..', import.meta.url));
const configs = ['vitest.config.ts', 'content/vitest.config.ts', 'service/vitest.config.ts'];
let runs: Vitest[] = [];

beforeAll(async () => {
  runs = [];
  for (const config of configs) runs.push(await createVitest('test', { config, root, watch: false }));
}, 60_000);
afterAll(async () => {
  for (const run of runs) await run.close();
});

/** The configurations whose test files include FILE (relative to the repository). */
const runningConfigs = (file: string) =>
  configs.filter((_, i) => runs[i].projects.some((project) => project.matchesTestGlob(join(root, file))));

function testFiles(dir: string): string[] {
  return readdirSync(join(root, dir), { recursive: true, encoding: 'utf8' })
    .filter((file) => /\.test\.(ts|tsx|mts)$/.test(file))
    .map((file) => relative(root, join(root, dir, file)));
}

describe('test configurations', () => {
  test('every test file of the page, content, service and scripts runs once', () => {
    const files = ['web', 'content', 'service', 'scripts'].flatMap(testFiles);
    expect(files.length).toBeGreaterThan(50);
    expect(files.filter((file) => runningConfigs(file).length !== 1)).toEqual([]);
  });

  // Lint lets a page test named *.service.test.* use the local service in any folder; each runs beside it.
  const pageFolders = readdirSync(join(root, 'web'), { withFileTypes: true })
    .filter((entry) => entry.isDirectory())
    .map((entry) => `web/${entry.name}`);
  test.each(['web', ...pageFolders])(
    'in %s, a service test runs with the service and a unit test without',
    (folder) => {
      expect(runningConfigs(`${folder}/probe/any.service.test.tsx`)).toEqual(['service/vitest.config.ts']);
      expect(runningConfigs(`${folder}/any.service.test.ts`)).toEqual(['service/vitest.config.ts']);
      expect(runningConfigs(`${folder}/any.test.tsx`)).toEqual(['vitest.config.ts']);
    },
  );
});
