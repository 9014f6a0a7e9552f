// @vitest-environment node
// Every dependency with an install script is settled in package.json's
// allowScripts, so an install prints no notice about it. The packages of the
// lock file that have one are installed, at their locked versions, under the
// project's settings into a folder of their own.
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, describe, expect, test } from 'vitest';

const root = new URL('..', import.meta.url);
const project = JSON.parse(readFileSync(new URL('package.json', root), 'utf8'));
const lock = JSON.parse(readFileSync(new URL('package-lock.json', root), 'utf8'));
const folder = mkdtempSync(join(tmpdir(), 'rulmon-npm-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

describe('npm settings', () => {
  test('an install prints no notice about install scripts', async () => {
    const withScripts = Object.entries(lock.packages as Record<string, { version: string; hasInstallScript?: boolean }>)
      .filter(([path, entry]) => path && entry.hasInstallScript)
      .map(([path, entry]) => [path.slice(path.lastIndexOf('node_modules/') + 'node_modules/'.length), entry.version]);
    expect(withScripts.length).toBeGreaterThan(0);
    const probe = {
      name: 'probe',
      private: true,
      dependencies: Object.fromEntries(withScripts),
      allowScripts: project.allowScripts,
    };
    writeFileSync(join(folder, 'package.json'), JSON.stringify(probe));
    // As from a shell: npx and make hand their own settings (the project's folder among them) to what they start.
    const env = Object.fromEntries(
      Object.entries(process.env).filter(([name]) => !/^(npm_|MAKEFLAGS$|MAKELEVEL$)/i.test(name)),
    );
    const { stdout, stderr } = await promisify(execFile)(
      'npm',
      ['install', '--prefer-offline', '--no-audit', '--no-fund', '--no-package-lock'],
      { cwd: folder, env },
    );
    expect(`${stdout}${stderr}`.split('\n').filter((line) => line.startsWith('npm warn'))).toEqual([]);
  }, 120_000);
});
