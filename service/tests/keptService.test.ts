// @vitest-environment node
// The account service of `make run`: its cluster is kept between starts in
// the data folder, and schema files are applied once each.
import { spawn } from 'node:child_process';
import { chmodSync, existsSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer as createHttpServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createClient } from '@supabase/supabase-js';
import pg from 'pg';
import { afterAll, describe, expect, it } from 'vitest';
import { assertPortFree, freePort, migrationFiles } from '../local/cluster';
import { readLocalConfig } from '../local/config';
import { startKeptService } from '../local/keptService';

const demo = readLocalConfig().demoAccounts.find((a) => a.confirmed)!;
const leftovers: string[] = [];

function tempFolder(): string {
  const dir = mkdtempSync(join(tmpdir(), 'rulmon-kept-'));
  // Under root the server's own user must pass through it.
  chmodSync(dir, 0o711);
  leftovers.push(dir);
  return dir;
}

afterAll(() => {
  for (const dir of leftovers) rmSync(dir, { recursive: true, force: true });
});

class NoWebSocket {}
async function signedIn(url: string, key: string) {
  const client = createClient(url, key, {
    auth: { persistSession: false, autoRefreshToken: false },
    realtime: { transport: NoWebSocket as never },
  });
  const { error } = await client.auth.signInWithPassword({ email: demo.email, password: demo.password });
  if (error) throw error;
  return client;
}

async function adminQuery<T extends pg.QueryResultRow>(url: string, sql: string): Promise<T[]> {
  const client = new pg.Client({ connectionString: url });
  await client.connect();
  try {
    return (await client.query<T>(sql)).rows;
  } finally {
    await client.end();
  }
}

describe('kept service', () => {
  it('keeps accounts and results across starts and applies a later schema file once', async () => {
    const folder = join(tempFolder(), 'account-service');
    const first = await startKeptService({ folder, port: 0 });
    leftovers.push(first.cluster.dir);
    try {
      expect(first.cluster.created).toBe(true);
      expect(first.cluster.applied).toEqual([
        'local:auth-schema.sql',
        ...migrationFiles().map((f) => f.split('/').pop()),
      ]);
      const client = await signedIn(first.url, first.anonKey);
      const { data: user } = await client.auth.getUser();
      const { error } = await client.from('test_results').insert({
        user_id: user.user!.id,
        variant: 98,
        correct_answers: 17,
        total_questions: 20,
        time_taken_seconds: 400,
      });
      expect(error).toBeNull();
    } finally {
      await first.stop();
    }

    const later = join(tempFolder(), '20990101000000_later.sql');
    writeFileSync(later, 'create table public.later_marks (n int); insert into public.later_marks values (1);');
    const migrations = [...migrationFiles(), later];
    for (const expected of [['20990101000000_later.sql'], []]) {
      const again = await startKeptService({ folder, port: 0, migrations });
      try {
        expect(again.cluster.created).toBe(false);
        expect(again.cluster.applied).toEqual(expected);
        const client = await signedIn(again.url, again.anonKey);
        const { data } = await client.from('test_results').select('variant, correct_answers, total_questions');
        expect(data).toEqual([{ variant: 98, correct_answers: 17, total_questions: 20 }]);
        expect(await adminQuery(again.cluster.adminUrl, 'select n from public.later_marks')).toEqual([{ n: 1 }]);
        // The demo accounts were not added twice.
        const users = await adminQuery<{ n: string }>(again.cluster.adminUrl, 'select count(*) as n from auth.users');
        expect(Number(users[0].n)).toBe(readLocalConfig().demoAccounts.length);
      } finally {
        await again.stop();
      }
    }
  }, 120_000);
});

const runScript = fileURLToPath(new URL('../local/run.ts', import.meta.url));
const root = fileURLToPath(new URL('../..', import.meta.url));

/**
 * Runs `make run`'s starter with a program; answers its exit code and standard
 * error. `onStart` is called once standard error holds the starter's line on
 * the service (and whatever else `ready` asks for).
 */
function runWith(
  env: NodeJS.ProcessEnv,
  program: string[],
  onStart?: (pid: number) => void,
  ready = (_stderr: string) => true,
) {
  return new Promise<{ code: number | null; stderr: string }>((resolve) => {
    const p = spawn(process.execPath, ['--import', 'tsx', runScript, ...program], {
      cwd: root,
      env: { ...process.env, ...env },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    let stderr = '';
    let started = false;
    p.stderr.on('data', (chunk) => {
      stderr += chunk;
      if (onStart && !started && /^Account service/m.test(stderr) && ready(stderr)) {
        started = true;
        onStart(p.pid!);
      }
    });
    p.on('exit', (code) => resolve({ code, stderr }));
  });
}

const node = (script: string) => [process.execPath, '-e', script];

/** A program that signs in with the demo account, says on standard error whether that worked, and waits. */
async function signingInProgram(port: number) {
  const { anonKey } = await import('../local/jwt');
  const key = anonKey(readLocalConfig().jwtSecret);
  return node(`fetch('http://127.0.0.1:${port}/auth/v1/token?grant_type=password', {
      method: 'POST',
      headers: { apikey: '${key}', 'content-type': 'application/json' },
      body: JSON.stringify({ email: '${demo.email}', password: '${demo.password}' }),
    }).then((r) => r.ok, () => false).then((ok) => console.error(ok ? 'signed in' : 'not signed in'));
    setTimeout(() => {}, 60000);`);
}

/**
 * Runs `make run` on a built tree (HOST_BUILD, a temporary one by default)
 * whose program is the script PROGRAM, with the RULMON_* settings of ENV only
 * (an undefined value leaves the variable out). The stand-in program needs no
 * window, so a display is named unless ENV says otherwise. `onOutput` sees
 * make's output so far, standard output and error together, with its process
 * group. Answers how make ended and its output.
 */
function makeRun(
  env: Record<string, string | undefined>,
  program: string,
  onOutput?: (output: string, pid: number) => void,
  build = tempFolder(),
) {
  writeFileSync(join(build, 'rulmon'), program, { mode: 0o755 });
  const { MAKEFLAGS: _flags, MAKELEVEL: _level, ...outside } = process.env;
  const settings = { ...outside, DISPLAY: ':0', ...env };
  const chosen = Object.entries(settings).filter(
    ([name, value]) => value !== undefined && (!name.startsWith('RULMON_') || name in env),
  );
  const make = spawn('make', ['-s', '-o', 'build', 'run', `HOST_BUILD=${build}`], {
    cwd: root,
    env: Object.fromEntries(chosen),
    stdio: ['ignore', 'pipe', 'pipe'],
    // Its own process group, as a terminal's foreground job is: Ctrl-C reaches the whole group.
    detached: true,
  });
  let output = '';
  for (const stream of [make.stdout, make.stderr]) {
    stream.on('data', (chunk) => {
      output += chunk;
      onOutput?.(output, make.pid!);
    });
  }
  return new Promise<{ code: number | null; signal: NodeJS.Signals | null; output: string }>((resolve) =>
    make.on('close', (code, signal) => resolve({ code, signal, output })),
  );
}

describe('make run starter', () => {
  it('starts the program once the service answers and stops the service when the program ends', async () => {
    const port = await freePort();
    const env = { XDG_DATA_HOME: tempFolder(), RULMON_SERVICE_PORT: String(port) };
    const { anonKey } = await import('../local/jwt');
    const key = anonKey(readLocalConfig().jwtSecret);
    // The program signs in with the demo account.
    const probe = `fetch('http://127.0.0.1:${port}/auth/v1/token?grant_type=password', {
        method: 'POST',
        headers: { apikey: '${key}', 'content-type': 'application/json' },
        body: JSON.stringify({ email: '${demo.email}', password: '${demo.password}' }),
      }).then((r) => process.exit(r.ok ? 7 : 1), () => process.exit(2))`;
    const { code, stderr } = await runWith(env, node(probe));
    expect(stderr).toContain('Account service:');
    expect(code).toBe(7);
    await expect(assertPortFree(port)).resolves.toBeUndefined();
  }, 120_000);

  it('on Ctrl-C ends the program, then stops the service', async () => {
    const port = await freePort();
    const env = { XDG_DATA_HOME: tempFolder(), RULMON_SERVICE_PORT: String(port) };
    // The terminal sends the interrupt to the whole group; here starter and program get it in turn.
    const { code } = await runWith(env, node('setTimeout(() => {}, 60000)'), (pid) => {
      setTimeout(() => process.kill(pid, 'SIGINT'), 500);
    });
    expect(code).toBe(130);
    await expect(assertPortFree(port)).resolves.toBeUndefined();
  }, 120_000);

  it('through `make run`, Ctrl-C ends it without an error line', async () => {
    const port = await freePort();
    let interrupted = false;
    // A program that waits until the interrupt ends it.
    const { code, signal, output } = await makeRun(
      { XDG_DATA_HOME: tempFolder(), RULMON_SERVICE_PORT: String(port) },
      '#!/bin/sh\nexec sleep 60\n',
      (output, pid) => {
        if (interrupted || !/^Account service/m.test(output)) return;
        interrupted = true;
        process.kill(-pid, 'SIGINT');
      },
    );
    expect(output.trim().split('\n')).toEqual([expect.stringMatching(/^Account service: /)]);
    // make ends as an interrupted command does, or with success; never with its error line.
    expect(signal === 'SIGINT' || code === 0).toBe(true);
    await expect(assertPortFree(port)).resolves.toBeUndefined();
  }, 120_000);

  it('through `make run` with the service port moved, the program calls the service there', async () => {
    const port = await freePort();
    const url = `http://127.0.0.1:${port}`;
    const { anonKey } = await import('../local/jwt');
    const key = anonKey(readLocalConfig().jwtSecret);
    const buildConfig = new URL('../../scripts/build-config.mjs', import.meta.url).href;
    // Signs in at the service address of the build settings make gives it and its build, or says where that is.
    const program = `#!${process.execPath}
      import(${JSON.stringify(buildConfig)}).then(async ({ readBuildConfig }) => {
        const url = readBuildConfig().backendUrl;
        if (url !== ${JSON.stringify(url)}) return console.error('built for ' + url);
        const res = await fetch(url + '/auth/v1/token?grant_type=password', {
          method: 'POST',
          headers: { apikey: ${JSON.stringify(key)}, 'content-type': 'application/json' },
          body: JSON.stringify({ email: ${JSON.stringify(demo.email)}, password: ${JSON.stringify(demo.password)} }),
        }).catch(() => undefined);
        console.error((res?.ok ? 'signed in at ' : 'not signed in at ') + url);
      });
    `;
    const { code, output } = await makeRun({ XDG_DATA_HOME: tempFolder(), RULMON_SERVICE_PORT: String(port) }, program);
    expect(output.trim().split('\n').sort()).toEqual([
      expect.stringMatching(new RegExp(`^Account service: ${url} `)),
      `signed in at ${url}`,
    ]);
    expect(code).toBe(0);
    await expect(assertPortFree(port)).resolves.toBeUndefined();
  }, 120_000);

  it.each([
    { display: 'unset', env: { DISPLAY: undefined, WAYLAND_DISPLAY: undefined } },
    { display: 'empty', env: { DISPLAY: '', WAYLAND_DISPLAY: '' } },
  ])(
    'through `make run` with the display $display, says so in one line and starts nothing',
    async ({ env }) => {
      const port = await freePort();
      const data = tempFolder();
      const build = tempFolder();
      // What the program does without a display, after leaving a mark that it ran.
      const program = `#!/bin/sh
touch "$(dirname "$0")/started"
echo 'running the application failed: cannot open a display for the window' >&2
exit 101
`;
      const { code, output } = await makeRun(
        { ...env, XDG_DATA_HOME: data, RULMON_SERVICE_PORT: String(port) },
        program,
        undefined,
        build,
      );
      expect(output.trim().split('\n')).toEqual([expect.stringMatching(/make run needs a display/)]);
      expect(code).not.toBe(0);
      expect(existsSync(join(build, 'started'))).toBe(false);
      expect(readdirSync(data)).toEqual([]);
      await expect(assertPortFree(port)).resolves.toBeUndefined();
    },
    120_000,
  );

  // The port is taken: the line says what the program's account requests reach.
  it.each([
    {
      holder: 'another instance of the service',
      serve: async (port: number) => {
        const other = await startKeptService({ folder: join(tempFolder(), 'account-service'), port });
        leftovers.push(other.cluster.dir);
        return () => other.stop();
      },
      line: (port: number) =>
        `Account service: port ${port} is held by another instance (make run or make service-start); the program uses that instance's service until it stops`,
      signedIn: true,
    },
    {
      holder: 'a program that is not the service',
      serve: async (port: number) => {
        const other = createHttpServer((_req, res) => res.writeHead(404).end('not here'));
        await new Promise<void>((resolve) => other.listen(port, '127.0.0.1', resolve));
        return () => new Promise<void>((resolve) => other.close(() => resolve()));
      },
      line: (port: number) =>
        `Account service not started: port ${port} on 127.0.0.1 is held by a program that is not the account service; signing in does not work`,
      signedIn: false,
    },
  ])(
    'with the port held by $holder, says so in one line and starts the program',
    async ({ serve, line, signedIn }) => {
      const port = await freePort();
      const stopHolder = await serve(port);
      try {
        const env = { XDG_DATA_HOME: tempFolder(), RULMON_SERVICE_PORT: String(port) };
        const { code, stderr } = await runWith(
          env,
          await signingInProgram(port),
          (pid) => process.kill(pid, 'SIGINT'),
          (stderr) => /signed in$/m.test(stderr),
        );
        expect(stderr.trim().split('\n').sort()).toEqual([line(port), signedIn ? 'signed in' : 'not signed in'].sort());
        expect(code).toBe(130);
      } finally {
        await stopHolder();
      }
    },
    120_000,
  );
});
