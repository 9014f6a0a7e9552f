// @vitest-environment node
// Clusters in folders whose paths hold what a shell would read, letters
// beyond ASCII, or more characters than a Unix socket's path may have.
import {
  appendFileSync,
  existsSync,
  chmodSync,
  chownSync,
  mkdirSync,
  readFileSync,
  realpathSync,
  renameSync,
  writeFileSync,
} from 'node:fs';
import { spawnSync } from 'node:child_process';
import { createServer, type Server } from 'node:net';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import {
  freePort,
  initCluster,
  RUN_AS,
  startCluster,
  startPostgres,
  startPostgresOnFreePort,
  stopPostgres,
  userInfoOf,
} from '../local/cluster';
import { clusterDir, startKeptCluster } from '../local/keptCluster';
import { withClient } from '../local/withClient';
import { tempFolder as newTempFolder } from './tempFolders';
import { bindMounted, tsScript } from './tsScript';

const root = fileURLToPath(new URL('../..', import.meta.url));
const clusterModule = new URL('../local/cluster.ts', import.meta.url).href;

function tempFolder(): string {
  const dir = newTempFolder('rulmon-paths-');
  // Under root the server's own user must pass through it to a throwaway cluster's folder.
  chmodSync(dir, 0o711);
  return dir;
}

const dataDirectory = (url: string) =>
  withClient(
    url,
    async (client) =>
      (await client.query<{ dir: string }>("select current_setting('data_directory') as dir")).rows[0].dir,
  );

/** A server of this process bound to loopback PORT. */
const listening = (port: number) =>
  new Promise<Server>((resolve) => {
    const server = createServer().listen(port, '127.0.0.1', () => resolve(server));
  });

const long = join('long-'.padEnd(100, 'x'), 'path-'.padEnd(100, 'x'));

describe('cluster folders', () => {
  it.each([
    { path: 'a space', name: 'with space' },
    { path: 'quotes', name: `it's "quoted"` },
    { path: 'shell text', name: '$x `true` back\\slash' },
    { path: 'letters beyond ASCII', name: "ма'лумот" },
    { path: 'more than 200 characters', name: long },
  ])(
    'the kept cluster starts in a folder whose path has $path',
    async ({ name }) => {
      const folder = join(tempFolder(), name, 'account-service');
      const cluster = await startKeptCluster({ folder, migrations: [] });
      try {
        // For an ordinary user inside the folder, so that the server is given its path.
        expect(cluster.dir).toBe(clusterDir(realpathSync(folder)));
        expect(await dataDirectory(cluster.adminUrl)).toBe(join(cluster.dir, 'data'));
      } finally {
        await cluster.stop();
      }
    },
    60_000,
  );

  it('a throwaway cluster starts under a temporary folder whose path has all of these', async () => {
    const awkward = join(tempFolder(), `with space it's "quoted" $x \`true\` back\\slash ма'лумот`, long);
    mkdirSync(awkward, { recursive: true, mode: 0o711 });
    const outside = process.env.TMPDIR;
    process.env.TMPDIR = awkward;
    try {
      const cluster = await startCluster();
      try {
        expect(cluster.dir.startsWith(awkward)).toBe(true);
        expect(await dataDirectory(cluster.adminUrl)).toBe(join(cluster.dir, 'data'));
      } finally {
        await cluster.stop();
      }
    } finally {
      if (outside === undefined) delete process.env.TMPDIR;
      else process.env.TMPDIR = outside;
    }
  }, 60_000);

  it("each failed start on one log says that start's own reason in one line", async () => {
    const cluster = await startKeptCluster({ folder: join(tempFolder(), 'account-service'), migrations: [] });
    await cluster.stop();
    const data = join(cluster.dir, 'data');
    const port = await freePort();
    const start = () => startPostgres(data, cluster.dir, port);
    const settings = join(data, 'postgresql.auto.conf');
    const kept = readFileSync(settings);
    const cases = [
      {
        cause: 'a bad setting',
        make: () => appendFileSync(settings, "shared_buffers = 'lots'\n"),
        mend: () => writeFileSync(settings, kept),
        reason: `invalid value for parameter "shared_buffers": "lots"; configuration file "${settings}" contains errors`,
      },
      {
        cause: 'a taken port',
        make: () => listening(port),
        mend: (taken: Server) => taken.close(),
        reason: /^could not bind IPv4 address "127.0.0.1": Address already in use;/,
      },
      {
        cause: 'a folder others may read',
        make: () => chmodSync(data, 0o755),
        mend: () => chmodSync(data, 0o700),
        reason: `data directory "${data}" has invalid permissions; Permissions should be u=rwx (0700) or u=rwx,g=rx (0750).`,
      },
      {
        cause: 'no data folder, said before the log is set up',
        make: () => renameSync(data, `${data}-aside`),
        mend: () => renameSync(`${data}-aside`, data),
        reason: `postgres: could not access directory "${data}": No such file or directory; Run initdb or pg_basebackup to initialize a PostgreSQL data directory.`,
      },
    ];
    for (const { cause, make, mend, reason } of cases) {
      const made = await make();
      try {
        const failed = await start().then(
          () => new Error('started'),
          (err: Error) => err,
        );
        const [said, ...more] = failed.message.split('\n');
        expect(more, cause).toEqual([]);
        const own = said.replace(/^PostgreSQL did not start: /, '');
        if (typeof reason === 'string') expect(own, cause).toBe(reason);
        else expect(own, cause).toMatch(reason);
      } finally {
        mend(made as never);
      }
    }
  }, 60_000);

  it('hands out no port twice, however many are asked for', async () => {
    const ports = [];
    for (let i = 0; i < 1000; i++) ports.push(await freePort());
    expect(new Set(ports).size).toBe(ports.length);
  });

  it.each([
    { lost: 'once', taken: 1 },
    { lost: 'every time', taken: 5 },
  ])(
    'a port taken between its choice and the server start is tried again, up to five times: lost $lost',
    async ({ taken }) => {
      const cluster = await startKeptCluster({ folder: join(tempFolder(), 'account-service'), migrations: [] });
      await cluster.stop();
      const holders: Server[] = [];
      let chosen = 0;
      // The first ports chosen are taken by the time the server binds them.
      const nextPort = async () => {
        const port = await freePort();
        if (++chosen <= taken) holders.push(await listening(port));
        return port;
      };
      const data = join(cluster.dir, 'data');
      try {
        const started = startPostgresOnFreePort(data, cluster.dir, [], nextPort);
        if (taken < 5) {
          expect(await started).not.toBe(0);
          expect(chosen).toBe(taken + 1);
          await stopPostgres(data);
        } else {
          await expect(started).rejects.toThrow(/^PostgreSQL did not start: could not bind IPv4 address/);
          expect(chosen).toBe(5);
        }
      } finally {
        for (const holder of holders) holder.close();
      }
    },
    60_000,
  );

  it('a server that fails for another reason than its port is not tried again', async () => {
    const cluster = await startKeptCluster({ folder: join(tempFolder(), 'account-service'), migrations: [] });
    await cluster.stop();
    let chosen = 0;
    const nextPort = () => (chosen++, freePort());
    await expect(
      startPostgresOnFreePort(join(cluster.dir, 'data'), cluster.dir, ['shared_buffers=lots'], nextPort),
    ).rejects.toThrow(/^PostgreSQL did not start: invalid value for parameter "shared_buffers": "lots"/);
    expect(chosen).toBe(1);
  }, 60_000);

  // A server left running, reached by the next start through another path to its folder.
  it.runIf(process.getuid?.() === 0)(
    'a server left running is known by its folder through a bind mount, and stopped before its pid file goes',
    async () => {
      const cluster = await startCluster();
      try {
        const pidFile = join(cluster.dir, 'data', 'postmaster.pid');
        const pid = Number(readFileSync(pidFile, 'utf8').split('\n')[0]);
        const other = join(tempFolder(), 'other');
        mkdirSync(other);
        const script = `const { stopLeftoverServer } = await import(${JSON.stringify(clusterModule)});
          await stopLeftoverServer(${JSON.stringify(join(other, 'data'))});`;
        const [command, ...args] = bindMounted(cluster.dir, other, [process.execPath, ...tsScript(script)]);
        const stopped = spawnSync(command, args, { cwd: root, encoding: 'utf8' });
        expect(stopped.stderr).toBe('');
        // Ended: gone, or a child of this process's not yet reaped.
        const state = () => readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /s, '')[0];
        expect(existsSync(`/proc/${pid}`) ? state() : 'gone').toMatch(/^(gone|Z)$/);
        expect(existsSync(pidFile)).toBe(false);
      } finally {
        await cluster.stop();
      }
    },
    60_000,
  );

  it('initdb that fails says its own words in one line', async () => {
    const dir = join(tempFolder(), 'made');
    mkdirSync(dir, { mode: 0o711 });
    if (process.getuid?.() === 0) chownSync(dir, userInfoOf(RUN_AS).uid, userInfoOf(RUN_AS).gid);
    const failed = await initCluster(join(dir, 'a\nb'), 'x').then(
      () => new Error('made'),
      (err: Error) => err,
    );
    expect(failed.message).toMatch(/^initdb failed: [^\n]*newline/);
    expect(failed.message).not.toContain('Command failed');
  }, 60_000);
});
