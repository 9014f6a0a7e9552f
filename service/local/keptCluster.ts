// The PostgreSQL cluster of the account service that `make run` starts: unlike
// the tests' throwaway clusters it is kept in a folder under the user's data
// directory, so accounts and results outlive the program. It is created on the
// first start; every start applies the schema files it has not applied yet.
import { createHash, randomBytes } from 'node:crypto';
import { chownSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { homedir } from 'node:os';
import { basename, dirname, isAbsolute, join } from 'node:path';
import { readBuildConfig } from '../../scripts/build-config.mjs';
import {
  type Cluster,
  clusterUrls,
  freePort,
  here,
  initCluster,
  migrationFiles,
  passwdEntry,
  PG_BIN,
  run,
  RUN_AS,
  startPostgres,
  stopPostgres,
  userInfoOf,
} from './cluster';
import { holdFolder } from './folderLock';
import { withClient } from './withClient';
import { applyMigrations, type MigrationStep } from './migrate';

const isRoot = () => process.getuid?.() === 0;

/** "<data directory>/<application id>/account-service", the data directory as XDG defines it. */
export function serviceDataFolder(env: NodeJS.ProcessEnv = process.env): string {
  const xdg = env.XDG_DATA_HOME;
  const base = xdg && isAbsolute(xdg) ? xdg : join(homedir(), '.local', 'share');
  return join(base, readBuildConfig(env).applicationId, 'account-service');
}

export interface KeptCluster extends Cluster {
  /** Names of the schema files applied by this start, in order. */
  applied: string[];
  /** True when this start created the cluster. */
  created: boolean;
}

export interface KeptClusterOptions {
  folder: string;
  /** The port programs reach the service at, told to a start that finds the folder held. */
  reachedAt?: number;
  /** Ends the start: what it had started is stopped, and it fails with the signal's reason. */
  signal?: AbortSignal;
  /** Schema files after the local auth schema; the repository's migrations by default. */
  migrations?: string[];
}

function homeOf(user: string): string {
  return passwdEntry(user)?.[5] ?? '/var/lib/postgresql';
}

/**
 * Where the cluster's files go. Under root the server runs as the PostgreSQL
 * system user, which cannot enter a private home such as /root; the cluster
 * then lives in that user's own home, under a name made from the data folder.
 */
async function clusterDir(folder: string): Promise<string> {
  if (!isRoot()) return join(folder, 'cluster');
  try {
    await run('test', ['-x', folder]);
    return join(folder, 'cluster');
  } catch {
    const tag = createHash('sha256').update(folder).digest('hex').slice(0, 16);
    return join(homeOf(RUN_AS), 'rulmon-account-service', tag);
  }
}

function ownedByServer(path: string) {
  if (!isRoot()) return;
  const { uid, gid } = userInfoOf(RUN_AS);
  chownSync(path, uid, gid);
}

async function isRunning(data: string): Promise<boolean> {
  try {
    await run(join(PG_BIN, 'pg_ctl'), ['status', '-D', data]);
    return true;
  } catch {
    return false;
  }
}

async function create(dir: string, data: string, secretFile: string): Promise<string> {
  // A folder left by a creation that failed half-way is made anew.
  rmSync(data, { recursive: true, force: true });
  // Every folder made here belongs to the server's user, who must pass through them.
  const first = mkdirSync(dir, { recursive: true, mode: 0o700 });
  if (first) {
    for (let path = dir; path.length >= first.length; path = dirname(path)) ownedByServer(path);
  }
  const password = randomBytes(18).toString('hex');
  const pwfile = join(dir, 'initdb-password');
  writeFileSync(pwfile, password + '\n', { mode: 0o600 });
  ownedByServer(pwfile);
  try {
    await initCluster(data, pwfile);
  } finally {
    rmSync(pwfile, { force: true });
  }
  // Readable by the learner alone, like a client password file.
  writeFileSync(secretFile, password + '\n', { mode: 0o600 });
  return password;
}

export async function startKeptCluster(options: KeptClusterOptions): Promise<KeptCluster> {
  if (!PG_BIN) throw new Error('PostgreSQL server programs not found (install the postgresql package)');
  const { folder, signal } = options;
  signal?.throwIfAborted();
  // Under root the server's own user must pass through the folder to reach its cluster.
  mkdirSync(folder, { recursive: true, mode: isRoot() ? 0o711 : 0o700 });
  const lock = await holdFolder(folder, options.reachedAt);
  const dir = await clusterDir(folder);
  const data = join(dir, 'data');
  const secretFile = join(folder, 'secret');
  const stop = async () => {
    await stopPostgres(data);
    await lock.release();
  };
  try {
    signal?.throwIfAborted();
    // No live start holds the folder, so a server still running there was left by one that was killed.
    if (existsSync(join(data, 'PG_VERSION')) && (await isRunning(data))) {
      await run(join(PG_BIN, 'pg_ctl'), ['stop', '-D', data, '-m', 'fast', '-w']);
    }
    const created = !existsSync(join(data, 'PG_VERSION')) || !existsSync(secretFile);
    const password = created ? await create(dir, data, secretFile) : readFileSync(secretFile, 'utf8').trim();

    const port = await freePort();
    await startPostgres(data, dir, port);
    signal?.throwIfAborted();
    const { adminUrl, authenticatorUrl } = clusterUrls(password, port);
    const steps: MigrationStep[] = [
      { name: 'local:auth-schema.sql', sql: readFileSync(here('./auth-schema.sql'), 'utf8') },
      ...(options.migrations ?? migrationFiles()).map((file) => ({
        name: basename(file),
        sql: readFileSync(file, 'utf8'),
      })),
    ];
    const applied = await withClient(adminUrl, async (client) => {
      const names = await applyMigrations(client, steps);
      // The password is our own hex string, so it can be written into the statement.
      await client.query(`alter role authenticator password '${password}'`);
      return names;
    });
    return { dir, port, adminUrl, authenticatorUrl, stop, applied, created };
  } catch (err) {
    await stop();
    throw err;
  }
}
