// @vitest-environment node
// The account service of `make run`: its cluster is kept between starts in
// the data folder, and schema files are applied once each.
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import {
  chmodSync,
  chownSync,
  existsSync,
  mkdirSync,
  readdirSync,
  readFileSync,
  realpathSync,
  renameSync,
  rmSync,
  statSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { createServer as createHttpServer } from 'node:http';
import { createServer as createNetServer, type Socket } from 'node:net';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createClient } from '@supabase/supabase-js';
import pg from 'pg';
import { describe, expect, it } from 'vitest';
import { assertPortFree, freePort, migrationFiles, startCluster, userInfoOf } from '../local/cluster';
import { withClient } from '../local/withClient';
import { readLocalConfig } from '../local/config';
import { anonKey } from '../local/jwt';
import { clusterDir, serviceDataFolder } from '../local/keptCluster';
import { startKeptService } from '../local/keptService';
import { tsScript } from './tsScript';
import { tempFolder as newTempFolder } from './tempFolders';

const demo = readLocalConfig().demoAccounts.find((a) => a.confirmed)!;
function tempFolder(): string {
  const dir = newTempFolder('rulmon-kept-');
  // Under root the server's own user must pass through it to a throwaway cluster's folder.
  chmodSync(dir, 0o711);
  return dir;
}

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
  return withClient(url, async (client) => (await client.query<T>(sql)).rows);
}

type Client = Awaited<ReturnType<typeof signedIn>>;

/** Stores a finished test of VARIANT for the signed-in learner. */
async function storeResult(client: Client, variant: number) {
  const { data: user } = await client.auth.getUser();
  const { error } = await client.from('test_results').insert({
    user_id: user.user!.id,
    variant,
    correct_answers: 17,
    total_questions: 20,
    time_taken_seconds: 400,
  });
  expect(error).toBeNull();
}

async function storedVariants(client: Client): Promise<number[]> {
  const { data, error } = await client.from('test_results').select('variant').order('variant');
  expect(error).toBeNull();
  return data!.map((row) => row.variant as number);
}

/** Whether a server runs in the cluster of the data folder FOLDER (its lock file is there only then). */
/** Whether a server runs in the cluster of the data folder FOLDER. */
const serverRunsIn = (folder: string) =>
  existsSync(folder) && existsSync(join(clusterDir(realpathSync(folder)), 'data', 'postmaster.pid'));

const publicKey = anonKey(readLocalConfig().jwtSecret);

/** Starts the service of FOLDER, stores the result VARIANT and stops it; answers the stopped service. */
async function storedOnce(folder: string, variant: number) {
  const first = await startKeptService({ folder, port: 0 });
  try {
    await storeResult(await signedIn(first.url, first.anonKey), variant);
  } finally {
    await first.stop();
  }
  return first;
}

/** Starts the service of FOLDER again: it opens the cluster made before, which holds the results VARIANTS. */
async function startsAgainWith(folder: string, variants: number[]) {
  const again = await startKeptService({ folder, port: 0 });
  try {
    expect(again.cluster.created).toBe(false);
    expect(await storedVariants(await signedIn(again.url, again.anonKey))).toEqual(variants);
  } finally {
    await again.stop();
  }
}

describe('kept service', () => {
  it('keeps accounts and results across starts and applies a later schema file once', async () => {
    const folder = join(tempFolder(), 'account-service');
    const first = await startKeptService({ folder, port: 0 });
    try {
      expect(first.cluster.created).toBe(true);
      expect(first.cluster.applied).toEqual([
        'local:auth-schema.sql',
        ...migrationFiles().map((f) => f.split('/').pop()),
      ]);
      await storeResult(await signedIn(first.url, first.anonKey), 98);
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

  it('takes over the server of a start whose process was killed', async () => {
    const folder = join(tempFolder(), 'account-service');
    const module = new URL('../local/keptService.ts', import.meta.url).href;
    const killed = spawn(
      process.execPath,
      tsScript(`const { startKeptService } = await import(${JSON.stringify(module)});
         const service = await startKeptService({ folder: ${JSON.stringify(folder)}, port: 0 });
         console.log(service.url);
         setInterval(() => {}, 60000);`),
      { cwd: root, stdio: ['ignore', 'pipe', 'inherit'] },
    );
    const url = await new Promise<string>((resolve) => {
      let out = '';
      killed.stdout.on('data', (chunk) => {
        out += chunk;
        if (out.includes('\n')) resolve(out.trim());
      });
    });
    await storeResult(await signedIn(url, publicKey), 41);
    const gone = new Promise((resolve) => killed.on('exit', resolve));
    killed.kill('SIGKILL');
    await gone;
    expect(serverRunsIn(folder)).toBe(true);

    await startsAgainWith(folder, [41]);
    expect(serverRunsIn(folder)).toBe(false);
  }, 120_000);

  it('fails its start when a connection drops under a schema step, and stops the server it started', async () => {
    const folder = join(tempFolder(), 'account-service');
    const dropping = join(tempFolder(), '20990101000000_dropping.sql');
    writeFileSync(dropping, 'select pg_terminate_backend(pg_backend_pid());');
    await expect(startKeptService({ folder, port: 0, migrations: [...migrationFiles(), dropping] })).rejects.toThrow(
      /^schema file 20990101000000_dropping.sql failed: /,
    );
    expect(serverRunsIn(folder)).toBe(false);
    // Nothing of the failed start is left in the way of the next.
    const next = await startKeptService({ folder, port: 0 });
    await next.stop();
  }, 120_000);
});

describe('kept data folder', () => {
  const spellings = [
    { spelling: 'through a link', reach: (base: string) => join(base, 'alias', 'account-service') },
    { spelling: 'with dots and double slashes', reach: (base: string) => `${base}/xdg/./x/..//account-service` },
  ];
  // The folder's own mode does not move its cluster (under root it lives in the server user's home).
  const modes = [
    { folder: 'private', mode: 0o700 },
    { folder: 'passable', mode: 0o711 },
  ];
  it.each(spellings.flatMap((spelling) => modes.map((mode) => ({ ...spelling, ...mode }))))(
    'a $folder folder spelled $spelling is the same data and keeps its secret',
    async ({ reach, mode }) => {
      const base = tempFolder();
      chmodSync(base, mode);
      mkdirSync(join(base, 'xdg', 'x'), { recursive: true });
      symlinkSync('xdg', join(base, 'alias'));
      const folder = join(base, 'xdg', 'account-service');
      await storedOnce(folder, 5);
      const secret = readFileSync(join(folder, 'secret'));

      await startsAgainWith(reach(base), [5]);
      expect(readFileSync(join(folder, 'secret'))).toEqual(secret);
    },
    120_000,
  );

  it('refuses a cluster it cannot open in one line naming the folder, and leaves it as it is', async () => {
    const folder = join(tempFolder(), 'account-service');
    const data = join((await storedOnce(folder, 8)).cluster.dir, 'data');
    const secretFile = join(folder, 'secret');
    const secret = readFileSync(secretFile);
    const version = readFileSync(join(data, 'PG_VERSION'));
    const aside = join(tempFolder(), 'aside');
    /** Every file under DIR with a digest of its bytes. */
    const contents = (dir: string) =>
      readdirSync(dir, { recursive: true, withFileTypes: true })
        .filter((entry) => entry.isFile())
        .map((entry) => join(entry.parentPath, entry.name))
        .sort()
        .map((file) => [file.slice(dir.length), createHash('sha256').update(readFileSync(file)).digest('hex')]);
    const cases = [
      {
        broken: 'no secret',
        breakIt: () => renameSync(secretFile, aside),
        mend: () => renameSync(aside, secretFile),
        left: (before: string[][]) => {
          expect(existsSync(secretFile)).toBe(false);
          // Its server was not even started.
          expect(contents(data)).toEqual(before);
        },
      },
      {
        broken: 'a wrong secret',
        breakIt: () => writeFileSync(secretFile, 'ab'.repeat(18) + '\n'),
        mend: () => writeFileSync(secretFile, secret),
        left: () => expect(readFileSync(secretFile, 'utf8')).toBe('ab'.repeat(18) + '\n'),
      },
      {
        broken: 'no cluster',
        breakIt: () => renameSync(data, aside),
        mend: () => renameSync(aside, data),
        left: (before: string[][]) => {
          expect(existsSync(data)).toBe(false);
          expect(readFileSync(secretFile)).toEqual(secret);
          expect(contents(aside)).toEqual(before);
        },
      },
    ];
    for (const { broken, breakIt, mend, left } of cases) {
      const before = contents(data);
      breakIt();
      const refused = await startKeptService({ folder, port: 0 }).then(
        async (started) => {
          await started.stop();
          return new Error('started');
        },
        (err: Error) => err,
      );
      expect(refused.message.split('\n'), broken).toEqual([
        expect.stringMatching(/^the account data in .* cannot be opened: .*; it was left as it is$/),
      ]);
      expect(refused.message).toContain(`the account data in ${realpathSync(folder)} cannot`);
      left(before);
      mend();
      expect(readFileSync(join(data, 'PG_VERSION'))).toEqual(version);
    }

    await startsAgainWith(folder, [8]);
    expect(readFileSync(secretFile)).toEqual(secret);
  }, 120_000);

  it.each([
    { where: 'in its place', move: (folder: string) => folder },
    {
      where: 'after the folder was moved',
      move: (folder: string) => {
        const moved = join(tempFolder(), 'moved', 'account-service');
        mkdirSync(dirname(moved));
        renameSync(folder, moved);
        return moved;
      },
    },
  ])(
    'makes anew a cluster whose creation was cut off, $where',
    async ({ move }) => {
      const folder = join(tempFolder(), 'account-service');
      const module = new URL('../local/keptCluster.ts', import.meta.url).href;
      const creating = spawn(
        process.execPath,
        tsScript(`const { startKeptCluster } = await import(${JSON.stringify(module)});
           await startKeptCluster({ folder: ${JSON.stringify(folder)} });`),
        // Its own process group, so that the programs making the cluster end with it.
        { cwd: root, stdio: 'ignore', detached: true },
      );
      const gone = new Promise((resolve) => creating.on('exit', resolve));
      // Killed once its cluster's files are being made.
      const made = () => existsSync(folder) && existsSync(join(clusterDir(realpathSync(folder)), 'data', 'global'));
      while (!made()) await new Promise((resolve) => setTimeout(resolve, 5));
      process.kill(-creating.pid!, 'SIGKILL');
      await gone;
      expect(existsSync(join(folder, 'secret'))).toBe(false);
      // Under root the half-made cluster lies outside the folder, named from its old path.
      const halfMade = clusterDir(realpathSync(folder));

      const next = await startKeptService({ folder: move(folder), port: 0 });
      try {
        expect(next.cluster.created).toBe(true);
        await storeResult(await signedIn(next.url, next.anonKey), 3);
      } finally {
        await next.stop();
        if (halfMade !== next.cluster.dir) rmSync(halfMade, { recursive: true, force: true });
      }
    },
    120_000,
  );

  // A marker of a creation under way found beside a cluster that holds data:
  // one left by another place, or brought back by a power cut.
  it.each([
    { marker: 'naming another place', text: () => '/elsewhere/account-service/cluster/data' },
    { marker: 'naming this cluster, as written now', text: (data: string, folder: string) => relative(folder, data) },
    { marker: 'naming this cluster by its whole path, as older starts wrote', text: (data: string) => data },
  ])(
    'a creation marker $marker deletes neither the cluster nor its secret',
    async ({ text }) => {
      const folder = join(tempFolder(), 'account-service');
      const first = await storedOnce(folder, 12);
      const secret = readFileSync(join(folder, 'secret'));
      writeFileSync(join(folder, 'creating'), text(join(first.cluster.dir, 'data'), realpathSync(folder)));

      await startsAgainWith(folder, [12]);
      expect(readFileSync(join(folder, 'secret'))).toEqual(secret);
    },
    120_000,
  );
});

// Under root the server runs as its own system user: what an older start or
// another user left must be reached, or named in one line, and never taken over.
describe.runIf(process.getuid?.() === 0)('under root', () => {
  it("refuses another user's folder in one line and changes nothing in it", async () => {
    const base = tempFolder();
    const folder = join(base, 'account-service');
    const log = join(folder, 'cluster', 'server.log');
    mkdirSync(join(folder, 'cluster', 'data'), { recursive: true });
    writeFileSync(join(folder, 'cluster', 'data', 'PG_VERSION'), '15\n');
    writeFileSync(join(folder, 'secret'), 'ab'.repeat(18) + '\n');
    writeFileSync(log, 'what the user saw\n');
    const nobody = userInfoOf('nobody');
    for (const path of [
      folder,
      join(folder, 'cluster'),
      join(folder, 'cluster', 'data'),
      log,
      join(folder, 'secret'),
    ]) {
      chownSync(path, nobody.uid, nobody.gid);
    }
    const files = () =>
      readdirSync(folder, { recursive: true, withFileTypes: true }).map((entry) => {
        const path = join(entry.parentPath, entry.name);
        const { uid, mode, size } = statSync(path);
        return { path, uid, mode, size };
      });
    const before = files();
    await expect(startKeptService({ folder, port: 0 })).rejects.toHaveProperty(
      'message',
      `the account data in ${folder} cannot be opened: it belongs to user nobody, not to root; start it as that user; it was left as it is`,
    );
    expect(files()).toEqual(before);
  });

  // How an older start left the cluster of a folder that results were stored in.
  it.each([
    {
      left: 'inside the folder, which the server user can no longer reach',
      leave: (home: string, folder: string) => {
        renameSync(home, join(folder, 'cluster'));
        // The program keeps its data folder, which holds this one, private.
        chmodSync(dirname(folder), 0o700);
        return folder;
      },
    },
    {
      left: 'named from the folder as written, through a link',
      leave: (home: string, folder: string) => {
        const link = join(tempFolder(), 'link');
        symlinkSync(dirname(folder), link);
        const written = join(link, 'account-service');
        const tag = createHash('sha256').update(written).digest('hex').slice(0, 16);
        renameSync(home, join(dirname(home), tag));
        return written;
      },
    },
  ])(
    'a cluster left $left is moved to where it is used, with its results',
    async ({ leave }) => {
      const folder = join(tempFolder(), 'data', 'account-service');
      const home = (await storedOnce(folder, 21)).cluster.dir;
      const written = leave(home, folder);
      expect(existsSync(home)).toBe(false);

      const again = await startKeptService({ folder: written, port: 0 });
      try {
        expect(again.cluster.dir).toBe(home);
        expect(again.cluster.created).toBe(false);
        expect(await storedVariants(await signedIn(again.url, again.anonKey))).toEqual([21]);
      } finally {
        await again.stop();
      }
    },
    120_000,
  );
});

describe('a pid file left behind', () => {
  /** A process that has ended: its number names nothing, or nothing of ours. */
  async function ended() {
    const gone = spawn('true');
    await new Promise((resolve) => gone.on('exit', resolve));
    return { pid: gone.pid!, alive: false, lives: async () => false, end: async () => {} };
  }

  // What the number in the pid file names once its server is gone.
  it.each([
    { names: 'the server itself, killed outright', other: undefined },
    { names: 'a process that has ended', other: ended },
    {
      names: "a process of the learner's",
      other: async () => {
        const learners = spawn('sleep', ['600']);
        return {
          pid: learners.pid!,
          alive: true,
          lives: async () => learners.exitCode === null && learners.signalCode === null,
          end: async () => void learners.kill(),
        };
      },
    },
    {
      names: "another cluster's PostgreSQL server",
      other: async () => {
        const other = await startCluster();
        const pid = Number(readFileSync(join(other.dir, 'data', 'postmaster.pid'), 'utf8').split('\n')[0]);
        return {
          pid,
          alive: true,
          lives: () =>
            adminQuery(other.adminUrl, 'select 1 as n').then(
              () => true,
              () => false,
            ),
          end: () => other.stop(),
        };
      },
    },
  ])(
    'naming $names, signals nothing else and opens the stored data',
    async ({ other }) => {
      const folder = join(tempFolder(), 'account-service');
      const first = await startKeptService({ folder, port: 0 });
      const pidFile = join(first.cluster.dir, 'data', 'postmaster.pid');
      const left = readFileSync(pidFile, 'utf8').split('\n');
      try {
        await storeResult(await signedIn(first.url, first.anonKey), 30);
        // Killed outright, its pid file stays, saying it is ready.
        if (!other) process.kill(Number(left[0]), 'SIGKILL');
      } finally {
        await first.stop();
      }
      const named = await other?.();
      try {
        if (named) writeFileSync(pidFile, [String(named.pid), ...left.slice(1)].join('\n'));
        expect(existsSync(pidFile)).toBe(true);

        await startsAgainWith(folder, [30]);
        // Whatever it names lives on as it did.
        expect(await named?.lives()).toBe(named && named.alive);
      } finally {
        await named?.end();
      }
    },
    120_000,
  );
});

const runScript = fileURLToPath(new URL('../local/run.ts', import.meta.url));
const root = fileURLToPath(new URL('../..', import.meta.url));

/** The longest a starter is let run in a test: past it, it and its program are ended, so that the test shows what they said. */
const RUN_BOUND_MS = 90_000;

/**
 * Runs `make run`'s starter with a program; answers its exit code (null when
 * it was ended for running past its bound) and standard error. `onStart` is
 * called once standard error holds the starter's line on the service (and
 * whatever else `ready` asks for).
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
      // Its own process group, which holds its program: both are ended together past the bound.
      detached: true,
    });
    const bound = setTimeout(() => {
      try {
        process.kill(-p.pid!, 'SIGKILL');
      } catch {
        // Ended meanwhile.
      }
    }, RUN_BOUND_MS);
    let stderr = '';
    let started = false;
    p.stderr.on('data', (chunk) => {
      stderr += chunk;
      if (onStart && !started && /^Account service/m.test(stderr) && ready(stderr)) {
        started = true;
        onStart(p.pid!);
      }
    });
    p.on('exit', (code) => {
      clearTimeout(bound);
      resolve({ code, stderr });
    });
  });
}

const node = (script: string) => [process.execPath, '-e', script];
/** A program that waits until it is ended, however long the service's start takes. */
const waitingProgram = node('setInterval(() => {}, 60000)');

/**
 * A program that signs in with the demo account, says on standard error
 * whether that worked, and waits until it is ended. Its request waits as long
 * as the service's start takes, up to a minute; a request that gets no answer
 * by then has not signed in.
 */
function signingInProgram(port: number) {
  return node(`const waited = new AbortController();
    setTimeout(() => waited.abort(), 60000);
    fetch('http://127.0.0.1:${port}/auth/v1/token?grant_type=password', {
      method: 'POST',
      headers: { apikey: '${publicKey}', 'content-type': 'application/json' },
      body: JSON.stringify({ email: '${demo.email}', password: '${demo.password}' }),
      signal: waited.signal,
    }).then((r) => r.ok, () => false).then((ok) => console.error(ok ? 'signed in' : 'not signed in'));
    setInterval(() => {}, 60000);`);
}

/**
 * Runs make with ARGS, with the RULMON_* settings of ENV only (an undefined
 * value leaves the variable out). A display is named unless ENV says
 * otherwise. `onOutput` sees make's output so far, standard output and error
 * together, with its process group. Answers how make ended and its output.
 */
function make(
  args: string[],
  env: Record<string, string | undefined>,
  onOutput?: (output: string, pid: number) => void,
) {
  const { MAKEFLAGS: _flags, MAKELEVEL: _level, ...outside } = process.env;
  const settings = { ...outside, DISPLAY: ':0', ...env };
  const chosen = Object.entries(settings).filter(
    ([name, value]) => value !== undefined && (!name.startsWith('RULMON_') || name in env),
  );
  const make = spawn('make', ['-s', ...args], {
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

/**
 * Runs `make run` on a built tree (HOST_BUILD, a temporary one by default)
 * whose program is the script PROGRAM (a stand-in that needs no window); ENV
 * and `onOutput` as for `make`.
 */
function makeRun(
  env: Record<string, string | undefined>,
  program: string,
  onOutput?: (output: string, pid: number) => void,
  build = tempFolder(),
) {
  writeFileSync(join(build, 'rulmon'), program, { mode: 0o755 });
  return make(['-o', 'build', 'run', `HOST_BUILD=${build}`], env, onOutput);
}

describe('make run starter', () => {
  it('starts the program once the service answers and stops the service when the program ends', async () => {
    const port = await freePort();
    const env = { XDG_DATA_HOME: tempFolder(), RULMON_SERVICE_PORT: String(port) };
    // The program signs in with the demo account.
    const probe = `fetch('http://127.0.0.1:${port}/auth/v1/token?grant_type=password', {
        method: 'POST',
        headers: { apikey: '${publicKey}', 'content-type': 'application/json' },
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
    const { code } = await runWith(env, waitingProgram, (pid) => {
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
    const buildConfig = new URL('../../scripts/build-config.mjs', import.meta.url).href;
    // Signs in at the service address of the build settings make gives it and its build, or says where that is.
    const program = `#!${process.execPath}
      import(${JSON.stringify(buildConfig)}).then(async ({ readBuildConfig }) => {
        const url = readBuildConfig().backendUrl;
        if (url !== ${JSON.stringify(url)}) return console.error('built for ' + url);
        const res = await fetch(url + '/auth/v1/token?grant_type=password', {
          method: 'POST',
          headers: { apikey: ${JSON.stringify(publicKey)}, 'content-type': 'application/json' },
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
          signingInProgram(port),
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

  it('with the port held by a program that never answers, says so in one line within its bound', async () => {
    const port = await freePort();
    const accepted: Socket[] = [];
    const silent = createNetServer((socket) => accepted.push(socket.on('error', () => {})));
    await new Promise<void>((resolve) => silent.listen(port, '127.0.0.1', resolve));
    try {
      const { code, stderr } = await runWith(
        {
          XDG_DATA_HOME: tempFolder(),
          RULMON_SERVICE_PORT: String(port),
          // Garbage collected often, as a long wait is: its bound must outlast that.
          NODE_OPTIONS: '--expose-gc --import=data:text/javascript,setInterval(gc,50).unref()',
        },
        waitingProgram,
        (pid) => process.kill(pid, 'SIGINT'),
      );
      expect(stderr.trim()).toBe(
        `Account service not started: port ${port} on 127.0.0.1 is held by a program that is not the account service; signing in does not work`,
      );
      expect(code).toBe(130);
    } finally {
      for (const socket of accepted) socket.destroy();
      silent.close();
    }
  }, 120_000);

  it('a second run on another port leaves the account data of the first alone and says who holds it', async () => {
    const data = tempFolder();
    const folder = serviceDataFolder({ XDG_DATA_HOME: data });
    const first = await freePort();
    const firstUrl = `http://127.0.0.1:${first}`;

    let holder = 0;
    let firstUp: () => void;
    const up = new Promise<void>((resolve) => (firstUp = resolve));
    const firstRun = runWith({ XDG_DATA_HOME: data, RULMON_SERVICE_PORT: String(first) }, waitingProgram, (pid) => {
      holder = pid;
      firstUp();
    });
    // A first run that ends instead is shown with what it said.
    expect(await Promise.race([up.then(() => 'up'), firstRun])).toBe('up');
    await storeResult(await signedIn(firstUrl, publicKey), 1);

    // Chosen once the first run's own ports are bound, so that it is none of them.
    const second = await freePort();
    const secondRun = await runWith(
      { XDG_DATA_HOME: data, RULMON_SERVICE_PORT: String(second) },
      signingInProgram(second),
      (pid) => process.kill(pid, 'SIGINT'),
      (stderr) => /signed in$/m.test(stderr),
    );
    expect({ code: secondRun.code, lines: secondRun.stderr.trim().split('\n').sort() }).toEqual({
      code: 130,
      lines: [
        `Account service not started, the program runs without it: the account data in ${folder} is in use by the make run in process ${holder}, whose service is at port ${first}; run on that port (RULMON_SERVICE_PORT=${first} make run) or end that run first`,
        'not signed in',
      ],
    });
    await expect(assertPortFree(second)).resolves.toBeUndefined();

    // The first run signs in and stores on after the second has ended, and has lost nothing.
    const client = await signedIn(firstUrl, publicKey);
    await storeResult(client, 2);
    expect(await storedVariants(client)).toEqual([1, 2]);

    process.kill(holder, 'SIGINT');
    expect((await firstRun).code).toBe(130);
    await expect(assertPortFree(first)).resolves.toBeUndefined();
    expect(serverRunsIn(folder)).toBe(false);
  }, 180_000);

  // The program ends before its service is up: nothing is said, and nothing is left running.
  it.each([
    { when: 'at once', program: () => ['/bin/false'], code: 1 },
    {
      when: 'while the service makes its cluster',
      program: (folder: string) =>
        node(`const { existsSync } = require('node:fs');
          const made = () => existsSync(${JSON.stringify(join(folder, 'secret'))}) ? process.exit(3) : setTimeout(made, 10);
          made();`),
      code: 3,
    },
  ])(
    'with a program that ends $when, starts nothing more and says nothing',
    async ({ program, code }) => {
      const data = tempFolder();
      const folder = serviceDataFolder({ XDG_DATA_HOME: data });
      const port = await freePort();
      const ended = await runWith({ XDG_DATA_HOME: data, RULMON_SERVICE_PORT: String(port) }, program(folder));
      expect(ended).toEqual({ code, stderr: '' });
      await expect(assertPortFree(port)).resolves.toBeUndefined();
      expect(serverRunsIn(folder)).toBe(false);
    },
    120_000,
  );
});

describe('make service-start', () => {
  it('serves on RULMON_SERVICE_PORT', async () => {
    const port = await freePort();
    const url = `http://127.0.0.1:${port}`;
    let answered: boolean | undefined;
    let asked = false;
    const { signal, code } = await make(
      ['-o', 'setup', 'service-start'],
      { RULMON_SERVICE_PORT: String(port) },
      (output, pid) => {
        if (asked || !output.includes('Press Ctrl-C')) return;
        asked = true;
        void signedIn(url, publicKey)
          .then(
            () => (answered = true),
            () => (answered = false),
          )
          .finally(() => process.kill(-pid, 'SIGINT'));
      },
    );
    expect(answered).toBe(true);
    expect(signal === 'SIGINT' || code === 0).toBe(true);
    await expect(assertPortFree(port)).resolves.toBeUndefined();
  }, 120_000);
});
