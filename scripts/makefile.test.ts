// @vitest-environment node
// What each goal of the Makefile builds in the release build folder, read from
// make's dry run (nothing is built): the program alone for `make build` and
// `make run`, the test and bench programs only where they are run.
import { execFileSync } from 'node:child_process';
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
