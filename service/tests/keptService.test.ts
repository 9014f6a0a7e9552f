// @vitest-environment node
// The account service of `make run`: its cluster is kept between starts in
// the data folder, and schema files are applied once each.
import { spawn } from 'node:child_process';
import { createHash, randomUUID } from 'node:crypto';
import {
  chmodSync,
  chownSync,
  existsSync,
  lchownSync,
  linkSync,
  mkdirSync,
  readdirSync,
  readFileSync,
  readlinkSync,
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
import { describe, expect, it, vi } from 'vitest';
import { freePort, migrationFiles, passwdEntry, RUN_AS, startCluster, userInfoOf } from '../local/cluster';
import { withClient } from '../local/withClient';
import { readLocalConfig } from '../local/config';
import { anonKey } from '../local/jwt';
import { clusterDir, serviceDataFolder } from '../local/keptCluster';
import { startKeptService } from '../local/keptService';
import { loopbackListeners } from '../local/portHolder.mjs';
import { bindMounted, tsScript } from './tsScript';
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
    // Its secret opens the learner's data: the folder is its user's alone, at every start.
    const modeOf = (path: string) => statSync(path).mode & 0o7777;
    expect([modeOf(folder), modeOf(join(folder, 'secret'))]).toEqual([0o700, 0o600]);
    chmodSync(folder, 0o755);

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
      expect(modeOf(folder)).toBe(0o700);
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

describe('kept data folder, what is found in it', () => {
  // Without its secret, a cluster that has served is left as it is, whatever a marker says.
  it.each([
    { marker: 'naming this cluster', text: (data: string, folder: string) => relative(folder, data) },
    {
      marker: "naming another folder's cluster, in the older form",
      text: () => '/elsewhere/account-service/cluster/data',
    },
  ])(
    'a cluster that has been started is never made anew, with a creation marker $marker',
    async ({ text }) => {
      const folder = join(tempFolder(), 'account-service');
      const data = join((await storedOnce(folder, 14)).cluster.dir, 'data');
      const secretFile = join(folder, 'secret');
      const aside = join(tempFolder(), 'secret');
      renameSync(secretFile, aside);
      writeFileSync(join(folder, 'creating'), text(data, realpathSync(folder)));

      await expect(startKeptService({ folder, port: 0 })).rejects.toThrow(
        /^the account data in .* cannot be opened: the folder has no secret for its cluster at .*; it was left as it is$/,
      );
      renameSync(aside, secretFile);
      rmSync(join(folder, 'creating'));
      await startsAgainWith(folder, [14]);
    },
    120_000,
  );

  // What a write of the secret or the marker finds already under its name.
  it.each([
    {
      found: "a link to a file of the learner's",
      name: 'secret.new',
      plant: (file: string, at: string) => symlinkSync(file, at),
    },
    {
      found: "a second name of a file of the learner's",
      name: 'creating.new',
      plant: (file: string, at: string) => linkSync(file, at),
    },
  ])(
    'a $found under a file being written is never written through',
    async ({ name, plant }) => {
      const folder = join(tempFolder(), 'account-service');
      mkdirSync(folder, { mode: 0o700 });
      const notes = join(tempFolder(), 'notes.txt');
      writeFileSync(notes, 'my notes\n');
      plant(notes, join(folder, name));

      const first = await storedOnce(folder, 4);
      expect(first.cluster.created).toBe(true);
      expect(readFileSync(notes, 'utf8')).toBe('my notes\n');
      await startsAgainWith(folder, [4]);
    },
    120_000,
  );

  // Where another user could write, or move the folder and put another in its place.
  it.each([
    {
      where: 'the folder itself can be written by any user',
      make: (base: string) => {
        const folder = join(base, 'account-service');
        mkdirSync(folder);
        chmodSync(folder, 0o777);
        return { folder, why: 'any user can write in it' };
      },
    },
    {
      where: 'a folder above it can be written by any user',
      make: (base: string) => {
        mkdirSync(join(base, 'open'));
        chmodSync(join(base, 'open'), 0o777);
        return {
          folder: join(base, 'open', 'data', 'account-service'),
          why: `any user can write in ${join(base, 'open')}, above it`,
        };
      },
    },
  ])('is refused in one line, with nothing written, when $where', async ({ make }) => {
    const base = realpathSync(tempFolder());
    const { folder, why } = make(base);
    const before = readdirSync(base, { recursive: true });
    await expect(startKeptService({ folder, port: 0 })).rejects.toHaveProperty(
      'message',
      `the account data in ${folder} cannot be opened: ${why}; it was left as it is`,
    );
    expect(readdirSync(base, { recursive: true })).toEqual(before);
  });

  it("is used under a sticky folder, where only an entry's owner may move it", async () => {
    const base = tempFolder();
    mkdirSync(join(base, 'shared'));
    chmodSync(join(base, 'shared'), 0o1777);
    await storedOnce(join(base, 'shared', 'account-service'), 6);
  }, 120_000);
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

  const server = userInfoOf(RUN_AS);
  /** Gives PATH, which this test made, to the server's user, as if that user had made it. */
  const theServers = (path: string) => lchownSync(path, server.uid, server.gid);

  // What is at the place in the server user's home where a cluster left inside the folder is moved to.
  it.each([
    { at: 'an empty folder', put: (home: string) => mkdirSync(home), found: undefined },
    { at: 'a file', put: (home: string) => writeFileSync(home, 'x'), found: (home: string) => `a file is at ${home}` },
    {
      at: 'another cluster',
      put: (home: string) => {
        mkdirSync(join(home, 'data'), { recursive: true });
        writeFileSync(join(home, 'data', 'PG_VERSION'), '15\n');
      },
      found: (home: string) => `another one is at ${home}`,
    },
  ])(
    'a cluster left inside the folder, with $at at its place, is moved or named with what is there',
    async ({ put, found }) => {
      const folder = join(tempFolder(), 'data', 'account-service');
      const home = (await storedOnce(folder, 22)).cluster.dir;
      const inside = join(folder, 'cluster');
      renameSync(home, inside);
      chmodSync(dirname(folder), 0o700);
      put(home);
      theServers(home);
      if (statSync(home).isDirectory())
        for (const name of readdirSync(home, { recursive: true })) theServers(join(home, String(name)));
      try {
        if (!found) {
          await startsAgainWith(folder, [22]);
          expect(existsSync(inside)).toBe(false);
        } else {
          await expect(startKeptService({ folder, port: 0 })).rejects.toHaveProperty(
            'message',
            `the account data in ${folder} cannot be opened: its cluster at ${inside} is not used, since ${found(home)}; it was left as it is`,
          );
          expect(existsSync(join(inside, 'data', 'PG_VERSION'))).toBe(true);
        }
      } finally {
        rmSync(home, { recursive: true, force: true });
      }
    },
    120_000,
  );

  // A folder of another user's, above the data folder or not made yet below it.
  it.each([
    {
      where: "its own folder inside one of nobody's",
      make: (theirs: string) => {
        const folder = join(theirs, 'account-service');
        mkdirSync(folder, { mode: 0o700 });
        return { folder, why: `the folder ${theirs} above it belongs to user nobody, who can change it` };
      },
    },
    {
      where: "a folder not made yet inside one of nobody's",
      make: (theirs: string) => ({
        folder: join(theirs, 'data', 'account-service'),
        why: 'it belongs to user nobody, not to root; start it as that user',
      }),
    },
  ])('refuses $where in one line, with nothing made or written there', async ({ make }) => {
    const theirs = join(realpathSync(tempFolder()), 'theirs');
    mkdirSync(theirs);
    const { folder, why } = make(theirs);
    chownSync(theirs, userInfoOf('nobody').uid, userInfoOf('nobody').gid);
    const before = readdirSync(theirs, { recursive: true });
    await expect(startKeptService({ folder, port: 0 })).rejects.toHaveProperty(
      'message',
      `the account data in ${folder} cannot be opened: ${why}; it was left as it is`,
    );
    expect(readdirSync(theirs, { recursive: true })).toEqual(before);
  });

  // What the server's user may plant in its own home before root's first start of a folder.
  const serverHome = passwdEntry(RUN_AS)![5];
  const keptClusterModule = new URL('../local/keptCluster.ts', import.meta.url).href;
  it.each([
    {
      planted: "initdb-password, a link to a file of root's",
      plant: ({ tagDir, rootFile }: Planting) => symlinkSync(rootFile, join(tagDir, 'initdb-password')),
      starts: true,
    },
    {
      planted: "server.log, a link to a path not made yet in a folder of root's",
      plant: ({ tagDir, rootOnly }: Planting) => symlinkSync(join(rootOnly, 'made'), join(tagDir, 'server.log')),
      starts: false,
    },
    {
      planted: "server.log, a link to a file of root's",
      plant: ({ tagDir, rootFile }: Planting) => symlinkSync(rootFile, join(tagDir, 'server.log')),
      starts: false,
    },
    {
      planted: "its folder of clusters, a link to a folder of root's",
      plant: ({ tagDir, rootOnly }: Planting) => {
        rmSync(dirname(tagDir), { recursive: true });
        symlinkSync(rootOnly, dirname(tagDir));
      },
      starts: false,
    },
  ])(
    "the server user's $planted leads root to make, write or give away nothing of its own",
    async ({ plant, starts }) => {
      const base = realpathSync(tempFolder());
      const home = join(base, 'home');
      const rootOnly = join(base, 'root-only');
      const rootFile = join(base, 'root-file');
      mkdirSync(rootOnly, { mode: 0o700 });
      writeFileSync(rootFile, "root's own\n", { mode: 0o644 });
      const folder = join(base, 'account-service');
      // The server's home, as this start will see it, holds what its user planted.
      const tagDir = join(home, relative(serverHome, clusterDir(folder)));
      mkdirSync(tagDir, { recursive: true, mode: 0o755 });
      plant({ tagDir, rootFile, rootOnly });
      for (const name of ['', ...readdirSync(home, { recursive: true })]) theServers(join(home, String(name)));
      const roots = () => ({
        file: [readFileSync(rootFile, 'utf8'), statSync(rootFile).uid, statSync(rootFile).mode & 0o7777],
        folder: readdirSync(rootOnly),
      });
      const before = roots();

      // Started in a mount namespace of its own, where the server's home is that one.
      const script = `const { startKeptCluster } = await import(${JSON.stringify(keptClusterModule)});
        const cluster = await startKeptCluster({ folder: ${JSON.stringify(folder)}, migrations: [] }).catch((err) => err);
        if (cluster instanceof Error) console.log(cluster.message);
        else await cluster.stop().then(() => console.log('started'));`;
      const [command, ...args] = bindMounted(home, serverHome, [process.execPath, ...tsScript(script)]);
      const start = spawn(command, args, { cwd: root, stdio: ['ignore', 'pipe', 'inherit'] });
      let said = '';
      start.stdout.on('data', (chunk) => (said += chunk));
      await new Promise((resolve) => start.on('close', resolve));

      expect(roots()).toEqual(before);
      expect(said.trim() === 'started', said).toBe(starts);
    },
    60_000,
  );
});

interface Planting {
  /** The cluster's folder in the server's home. */
  tagDir: string;
  rootFile: string;
  rootOnly: string;
}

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
    ...[
      { names: "a process of the learner's", cwd: () => '/' },
      // Working where the server worked: only the server program is ever taken for it.
      { names: "a process of the learner's working in the cluster's folder", cwd: (data: string) => data },
    ].map(({ names, cwd }) => ({
      names,
      other: async (data: string) => {
        const learners = spawn('sleep', ['600'], { cwd: cwd(data) });
        return {
          pid: learners.pid!,
          alive: true,
          lives: async () => learners.exitCode === null && learners.signalCode === null,
          end: async () => void learners.kill(),
        };
      },
    })),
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
      const named = await other?.(dirname(pidFile));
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

/** Inherited by every process of one run (make, starter, program, database server): what is left of a run is told by it. */
const RUN_TAG = 'RULMON_TEST_RUN';

/**
 * The processes of the run RUN that still listen on loopback PORT. The port
 * comes from the range every program draws from, and another may take it as
 * soon as the run lets go of it: only the run's own processes count.
 */
function listeningOf(run: string, port: number): number[] {
  const sockets = new Set(loopbackListeners(port).map(({ inode }) => `socket:[${inode}]`));
  if (sockets.size === 0) return [];
  const holds = (pid: string, fd: string) => {
    try {
      return sockets.has(readlinkSync(`/proc/${pid}/fd/${fd}`));
    } catch {
      return false;
    }
  };
  return readdirSync('/proc')
    .filter((pid) => /^\d+$/.test(pid))
    .filter((pid) => {
      try {
        const env = readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0');
        return env.includes(`${RUN_TAG}=${run}`) && readdirSync(`/proc/${pid}/fd`).some((fd) => holds(pid, fd));
      } catch {
        // Ended meanwhile, or another user's: not the run's.
        return false;
      }
    })
    .map(Number);
}

/**
 * Runs `make run`'s starter with a program; answers its exit code (null when
 * it was ended for running past its bound), standard error and the run's tag
 * (see RUN_TAG). `onStart` is
 * called once standard error holds the starter's line on the service (and
 * whatever else `ready` asks for).
 */
function runWith(
  env: NodeJS.ProcessEnv,
  program: string[],
  onStart?: (pid: number) => void,
  ready = (_stderr: string) => true,
) {
  const run = randomUUID();
  return new Promise<{ code: number | null; stderr: string; run: string }>((resolve) => {
    const p = spawn(process.execPath, ['--import', 'tsx', runScript, ...program], {
      cwd: root,
      env: { ...process.env, ...env, [RUN_TAG]: run },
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
      resolve({ code, stderr, run });
    });
  });
}

const node = (script: string) => [process.execPath, '-e', script];
/** A program that waits until it is ended, however long the service's start takes. */
const waitingProgram = node('setInterval(() => {}, 60000)');

const httpRequestModule = new URL('../local/httpRequest.mjs', import.meta.url).href;

/**
 * Script text: signs in at URL with the demo account, through a client that
 * hears every close of its connection, and comes to what that gave: 'signed
 * in', 'not signed in', or 'sign-in timed out' when no answer came within a
 * minute (so a lost request fails the test instead of counting as refused).
 */
function signIn(url: string) {
  const body = JSON.stringify({ email: demo.email, password: demo.password });
  return `import(${JSON.stringify(httpRequestModule)})
    .then(({ httpRequest }) => httpRequest(${JSON.stringify(`${url}/auth/v1/token?grant_type=password`)}, {
      method: 'POST',
      headers: { apikey: ${JSON.stringify(publicKey)}, 'content-type': 'application/json' },
      body: ${JSON.stringify(body)},
      timeoutMs: 60000,
    }))
    .then(
      (res) => (res.status === 200 ? 'signed in' : 'not signed in'),
      (err) => (err.name === 'TimeoutError' ? 'sign-in timed out' : 'not signed in'),
    )`;
}
/** What a stand-in program says of its sign-in, once it has come to it. */
const signInSaid = /^((not )?signed in|sign-in timed out)$/m;

/** A program that signs in with the demo account, says on standard error what came of it, and waits until it is ended. */
function signingInProgram(port: number) {
  return node(`${signIn(`http://127.0.0.1:${port}`)}.then((said) => console.error(said));
    setInterval(() => {}, 60000);`);
}

/**
 * Runs make with ARGS, with the RULMON_* settings of ENV only (an undefined
 * value leaves the variable out). A display is named unless ENV says
 * otherwise. `onOutput` sees make's output so far, standard output and error
 * together, with its process group. Answers how make ended, its output and
 * the run's tag (see RUN_TAG).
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
  const run = randomUUID();
  const make = spawn('make', ['-s', ...args], {
    cwd: root,
    env: { ...Object.fromEntries(chosen), [RUN_TAG]: run },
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
  return new Promise<{ code: number | null; signal: NodeJS.Signals | null; output: string; run: string }>((resolve) =>
    make.on('close', (code, signal) => resolve({ code, signal, output, run })),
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

/** Holds loopback PORT with a program that accepts each connection and does with it what ACCEPTED says; answers how to end it. */
async function holdPort(port: number, accepted: (socket: Socket) => void) {
  const sockets: Socket[] = [];
  const server = createNetServer((socket) => {
    sockets.push(socket.on('error', () => {}));
    accepted(socket);
  });
  await new Promise<void>((resolve) => server.listen(port, '127.0.0.1', resolve));
  return () => {
    for (const socket of sockets) socket.destroy();
    server.close();
  };
}

describe('make run starter', () => {
  it('starts the program once the service answers and stops the service when the program ends', async () => {
    const port = await freePort();
    const env = { XDG_DATA_HOME: tempFolder(), RULMON_SERVICE_PORT: String(port) };
    // The program signs in with the demo account, says what came of it and ends.
    const { code, stderr, run } = await runWith(
      env,
      node(`${signIn(`http://127.0.0.1:${port}`)}.then((said) => console.error(said))`),
    );
    expect(stderr.trim().split('\n')).toEqual([expect.stringMatching(/^Account service: /), 'signed in']);
    expect(code).toBe(0);
    expect(listeningOf(run, port)).toEqual([]);
  }, 120_000);

  it('on Ctrl-C ends the program, then stops the service', async () => {
    const port = await freePort();
    const env = { XDG_DATA_HOME: tempFolder(), RULMON_SERVICE_PORT: String(port) };
    // The terminal sends the interrupt to the whole group; here starter and program get it in turn.
    const { code, run } = await runWith(env, waitingProgram, (pid) => {
      setTimeout(() => process.kill(pid, 'SIGINT'), 500);
    });
    expect(code).toBe(130);
    expect(listeningOf(run, port)).toEqual([]);
  }, 120_000);

  it('through `make run`, Ctrl-C ends it without an error line', async () => {
    const port = await freePort();
    let interrupted = false;
    // A program that waits until the interrupt ends it.
    const { code, signal, output, run } = await makeRun(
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
    expect(listeningOf(run, port)).toEqual([]);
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
        console.error((await ${signIn(url)}) + ' at ' + url);
      });
    `;
    const { code, output, run } = await makeRun(
      { XDG_DATA_HOME: tempFolder(), RULMON_SERVICE_PORT: String(port) },
      program,
    );
    expect(output.trim().split('\n').sort()).toEqual([
      expect.stringMatching(new RegExp(`^Account service: ${url} `)),
      `signed in at ${url}`,
    ]);
    expect(code).toBe(0);
    expect(listeningOf(run, port)).toEqual([]);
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
      const { code, output, run } = await makeRun(
        { ...env, XDG_DATA_HOME: data, RULMON_SERVICE_PORT: String(port) },
        program,
        undefined,
        build,
      );
      expect(output.trim().split('\n')).toEqual([expect.stringMatching(/make run needs a display/)]);
      expect(code).not.toBe(0);
      expect(existsSync(join(build, 'started'))).toBe(false);
      expect(readdirSync(data)).toEqual([]);
      expect(listeningOf(run, port)).toEqual([]);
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
          (stderr) => signInSaid.test(stderr),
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
    const release = await holdPort(port, () => {});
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
      release();
    }
  }, 120_000);

  it('with the port held by a program that never answers, ends soon after its program', async () => {
    const port = await freePort();
    const release = await holdPort(port, () => {});
    try {
      const began = Date.now();
      const { code, stderr } = await runWith(
        { XDG_DATA_HOME: tempFolder(), RULMON_SERVICE_PORT: String(port) },
        node('setTimeout(() => {}, 3000)'),
      );
      // The wait for the holder's answer ends with the program, long before its own bound.
      expect({ code, stderr }).toEqual({ code: 0, stderr: '' });
      expect(Date.now() - began).toBeLessThan(15_000);
    } finally {
      release();
    }
  }, 120_000);

  it('with the port held by a program that closes every connection at once, says so in one line at once', async () => {
    const port = await freePort();
    const release = await holdPort(port, (socket) => socket.destroy());
    const line = `Account service not started: port ${port} on 127.0.0.1 is held by a program that is not the account service; signing in does not work`;
    try {
      // A close that the starter's client loses holds the line until the holder's bound: each start may meet it.
      for (let start = 0; start < 5; start++) {
        const began = Date.now();
        let took = Infinity;
        const { code, stderr } = await runWith(
          { XDG_DATA_HOME: tempFolder(), RULMON_SERVICE_PORT: String(port) },
          waitingProgram,
          (pid) => {
            took = Date.now() - began;
            process.kill(pid, 'SIGINT');
          },
        );
        expect({ code, stderr: stderr.trim() }).toEqual({ code: 130, stderr: line });
        expect(took).toBeLessThan(10_000);
      }
    } finally {
      release();
    }
  }, 300_000);

  it.runIf(process.getuid?.() === 0)(
    'with the port held by a program of another user, names that user and asks it nothing',
    async () => {
      const port = await freePort();
      // Answers every request with an empty list, as the service's table reads do, and says what it was asked.
      const holder = spawn(
        'runuser',
        [
          '-u',
          'nobody',
          '--',
          process.execPath,
          '-e',
          `require('node:http')
            .createServer((req, res) => {
              console.log(req.method + ' ' + req.url);
              res.writeHead(404, { 'content-type': 'application/json' }).end('[]');
            })
            .listen(${port}, '127.0.0.1', () => console.log('listening'));`,
        ],
        { cwd: '/', stdio: ['ignore', 'pipe', 'inherit'], detached: true },
      );
      let asked = '';
      holder.stdout.on('data', (chunk) => (asked += chunk));
      try {
        await vi.waitFor(() => expect(asked).toContain('listening\n'), { timeout: 10_000 });
        const { code, stderr } = await runWith(
          { XDG_DATA_HOME: tempFolder(), RULMON_SERVICE_PORT: String(port) },
          signingInProgram(port),
          (pid) => process.kill(pid, 'SIGINT'),
          (stderr) => signInSaid.test(stderr),
        );
        // Only the program's own sign-in reached it.
        expect({ code, lines: stderr.trim().split('\n').sort(), asked }).toEqual({
          code: 130,
          lines: [
            `Account service not started: port ${port} on 127.0.0.1 is held by a program of user nobody; signing in does not work`,
            'not signed in',
          ],
          asked: 'listening\nPOST /auth/v1/token?grant_type=password\n',
        });
      } finally {
        process.kill(-holder.pid!, 'SIGKILL');
      }
    },
    120_000,
  );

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
      (stderr) => signInSaid.test(stderr),
    );
    expect({ code: secondRun.code, lines: secondRun.stderr.trim().split('\n').sort() }).toEqual({
      code: 130,
      lines: [
        `Account service not started, the program runs without it: the account data in ${folder} is in use by the make run in process ${holder}, whose service is at port ${first}; run on that port (RULMON_SERVICE_PORT=${first} make run) or end that run first`,
        'not signed in',
      ],
    });
    expect(listeningOf(secondRun.run, second)).toEqual([]);

    // The first run signs in and stores on after the second has ended, and has lost nothing.
    const client = await signedIn(firstUrl, publicKey);
    await storeResult(client, 2);
    expect(await storedVariants(client)).toEqual([1, 2]);

    process.kill(holder, 'SIGINT');
    const { code, run } = await firstRun;
    expect(code).toBe(130);
    expect(listeningOf(run, first)).toEqual([]);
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
      const { run, ...ended } = await runWith(
        { XDG_DATA_HOME: data, RULMON_SERVICE_PORT: String(port) },
        program(folder),
      );
      expect(ended).toEqual({ code, stderr: '' });
      expect(listeningOf(run, port)).toEqual([]);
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
    const { signal, code, run } = await make(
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
    expect(listeningOf(run, port)).toEqual([]);
  }, 120_000);
});
