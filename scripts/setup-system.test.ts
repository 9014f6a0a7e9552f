// @vitest-environment node
// The machine set-up installs missing Debian packages only as root; any other
// user is told which are missing and how to install them, and nothing is run.
import { spawnSync } from 'node:child_process';
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, describe, expect, test } from 'vitest';

const script = fileURLToPath(new URL('./setup-system.sh', import.meta.url));
const folder = mkdtempSync(join(tmpdir(), 'rulmon-setup-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

/**
 * Runs the set-up among stand-ins for the system's commands: every package
 * installed but two, and `id -u` answering UID. Answers how it ended and the
 * file apt-get's calls are written to.
 */
function setUpAs(uid: number) {
  const bin = mkdtempSync(join(folder, 'bin-'));
  const aptLog = join(bin, 'apt-get.log');
  const tool = (name: string, body: string) => {
    writeFileSync(join(bin, name), `#!/bin/sh\n${body}\n`);
    chmodSync(join(bin, name), 0o755);
  };
  tool(
    'dpkg-query',
    `for p in "$@"; do case "$p" in -*|*'$'*) ;; cmake|sqlite3) ;; *) echo "$p install ok installed" ;; esac; done`,
  );
  tool('id', `[ "$1" = -u ] && echo ${uid}`);
  tool('apt-get', `echo "$@" >> '${aptLog}'`);
  const r = spawnSync('sh', [script], {
    env: { ...process.env, PATH: `${bin}:${process.env.PATH}` },
    encoding: 'utf8',
  });
  return { r, aptLog };
}

describe('machine set-up', () => {
  test('another user is told the missing packages and the line to run as root; nothing is installed', () => {
    const { r, aptLog } = setUpAs(1000);
    expect(r.status).toBe(1);
    expect(r.stderr).toContain(
      'Install them as root with:\n  apt-get install -y --no-install-recommends cmake sqlite3\n',
    );
    expect(existsSync(aptLog)).toBe(false);
  });

  test('root gets the missing packages installed', () => {
    const { r, aptLog } = setUpAs(0);
    expect(r.status).toBe(0);
    expect(readFileSync(aptLog, 'utf8')).toContain('install -y -q --no-install-recommends cmake sqlite3');
  });
});
