// @vitest-environment node
// What each goal of the Makefile builds in the release build folder, read from
// make's dry run (nothing is built): the program alone for `make build` and
// `make run`, the test and bench programs only where they are run; and the
// service address a build under make is given.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, test } from 'vitest';

const root = fileURLToPath(new URL('..', import.meta.url));

/** The targets of each `cmake --build build/host` that GOAL runs ("all" when it names none). */
function hostBuilds(goal: string): string[] {
  const { MAKEFLAGS: _flags, MAKELEVEL: _level, ...env } = process.env;
  // The steps before the host's (machine set-up, page and content builds, sanitizer builds) are taken as done.
  const done = ['setup', 'content', 'web', 'host-sanitizers', 'check-format-host'].flatMap((t) => ['-o', t]);
  const plan = execFileSync('make', ['-n', ...done, goal], { cwd: root, env, encoding: 'utf8' });
  return [...plan.matchAll(/cmake --build build\/host -j \d+ *(?:--target ([^|]*?))? *\|/g)].map(
    ([, targets]) => targets?.trim() || 'all',
  );
}

describe('Makefile', () => {
  test.each([
    ['build', ['rulmon']],
    ['host', ['rulmon']],
    ['test-host', ['all']],
    ['bench-host', ['rulmon', 'rulmon-bench rulmon-bare-window rulmon-test']],
  ])('make %s builds %j of the host', (goal, builds) => {
    expect(hostBuilds(goal)).toEqual(builds);
  });
});

/** The service address a build step under make reads from the build settings, in ENV (and no other RULMON_* setting). */
function builtBackendUrl(env: Record<string, string>): string {
  const { MAKEFLAGS: _flags, MAKELEVEL: _level, ...outside } = process.env;
  const clean = Object.fromEntries(Object.entries(outside).filter(([name]) => !name.startsWith('RULMON_')));
  const step = `print-backend: ; @node -e 'import("./scripts/build-config.mjs").then((m) => console.log(m.readBuildConfig().backendUrl))'`;
  return execFileSync('make', ['-s', `--eval=${step}`, 'print-backend'], {
    cwd: root,
    env: { ...clean, ...env },
    encoding: 'utf8',
  }).trim();
}

const configured = (
  JSON.parse(readFileSync(new URL('../config/build.json', import.meta.url), 'utf8')) as {
    backendUrl: string;
  }
).backendUrl;

describe('Makefile service address', () => {
  // A moved local service is where the program built beside it calls, unless an address is named.
  test.each([
    [{}, configured],
    [{ RULMON_SERVICE_PORT: '' }, configured],
    [{ RULMON_SERVICE_PORT: '54399' }, 'http://127.0.0.1:54399'],
    [{ RULMON_SERVICE_PORT: '54399', RULMON_BACKEND_URL: '' }, 'http://127.0.0.1:54399'],
    [{ RULMON_SERVICE_PORT: '54399', RULMON_BACKEND_URL: 'https://ref.supabase.co' }, 'https://ref.supabase.co'],
    [{ RULMON_BACKEND_URL: 'https://ref.supabase.co' }, 'https://ref.supabase.co'],
  ])('with %j the build calls %s', (env, url) => {
    expect(builtBackendUrl(env)).toBe(url);
  });
});
