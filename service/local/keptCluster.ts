// The PostgreSQL cluster of the account service that `make run` starts: unlike
// the tests' throwaway clusters it is kept in a folder under the user's data
// directory, so accounts and results outlive the program. It is created on the
// first start; every start applies the schema files it has not applied yet.
import { createHash, randomBytes } from 'node:crypto';
import { chownSync, existsSync, mkdirSync, readFileSync, realpathSync, rmSync, writeFileSync } from 'node:fs';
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

/** PostgreSQL's code for a refused password. */
const INVALID_PASSWORD = '28P01';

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
 * Where the cluster of the folder whose real path is FOLDER lives. Under root
 * the server runs as the PostgreSQL system user, and the program makes its
 * data folder, which holds this one, its own user's alone: the cluster then
 * lives in the server user's home, under a name made from the folder. A
 * cluster that an older start made inside the folder stays where it is.
 */
export function clusterDir(folder: string): string {
  const inside = join(folder, 'cluster');
  if (!isRoot() || existsSync(join(inside, 'data'))) return inside;
  const tag = createHash('sha256').update(folder).digest('hex').slice(0, 16);
  return join(homeOf(RUN_AS), 'rulmon-account-service', tag);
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

/** The folder's data is there but this start cannot open it; the start leaves it as it is. */
class CannotOpen extends Error {
  constructor(folder: string, why: string) {
    super(`the account data in ${folder} cannot be opened: ${why}; it was left as it is`);
    this.name = 'CannotOpen';
  }
}

interface Places {
  /** The cluster's folder, with its log. */
  dir: string;
  data: string;
  /** The superuser's password, kept in the folder itself. */
  secret: string;
  /** Written before a creation, naming the cluster it makes, and removed once its secret is written. */
  creating: string;
}

/**
 * Makes the cluster. Until its secret is written nobody can have used it, so
 * only a cluster whose creation was marked under way is ever made anew.
 */
async function create({ dir, data, secret, creating }: Places): Promise<string> {
  writeFileSync(creating, data);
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
  writeFileSync(secret, password + '\n', { mode: 0o600 });
  rmSync(creating);
  return password;
}

/** Removes what a creation that did not finish left: its cluster folder, if it is still the one it made, and its secret. */
function clearUnfinished({ data, secret, creating }: Places) {
  if (!existsSync(creating)) return;
  if (readFileSync(creating, 'utf8') === data) rmSync(data, { recursive: true, force: true });
  rmSync(secret, { force: true });
  rmSync(creating);
}

export async function startKeptCluster(options: KeptClusterOptions): Promise<KeptCluster> {
  if (!PG_BIN) throw new Error('PostgreSQL server programs not found (install the postgresql package)');
  const { signal } = options;
  signal?.throwIfAborted();
  // Its secret opens the learner's data: the folder is its user's alone.
  mkdirSync(options.folder, { recursive: true, mode: 0o700 });
  // Every spelling of the folder (links, dots) reaches one lock, one cluster and one secret.
  const folder = realpathSync(options.folder);
  const lock = await holdFolder(folder, options.reachedAt);
  let data = '';
  const stop = async () => {
    if (data) await stopPostgres(data);
    await lock.release();
  };
  try {
    const dir = clusterDir(folder);
    data = join(dir, 'data');
    const places: Places = { dir, data, secret: join(folder, 'secret'), creating: join(folder, 'creating') };
    signal?.throwIfAborted();
    // No live start holds the folder, so a server still running there was left by one that was killed.
    if (existsSync(join(data, 'PG_VERSION')) && (await isRunning(data))) {
      await run(join(PG_BIN, 'pg_ctl'), ['stop', '-D', data, '-m', 'fast', '-w']);
    }
    clearUnfinished(places);
    const hasCluster = existsSync(data);
    const hasSecret = existsSync(places.secret);
    if (hasCluster && !hasSecret) throw new CannotOpen(folder, `the folder has no secret for its cluster at ${data}`);
    if (hasSecret && !hasCluster) throw new CannotOpen(folder, `the folder's secret has no cluster at ${data}`);
    const wrongSecret = new CannotOpen(folder, `the folder's secret is not the password of its cluster at ${data}`);
    const created = !hasCluster;
    const password = created ? await create(places) : readFileSync(places.secret, 'utf8').trim();
    // Written into addresses and a statement below; a secret this program wrote is hex.
    if (!/^[0-9a-f]+$/.test(password)) throw wrongSecret;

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
    }).catch((err: { code?: string }) => {
      throw err.code === INVALID_PASSWORD ? wrongSecret : err;
    });
    return { dir, port, adminUrl, authenticatorUrl, stop, applied, created };
  } catch (err) {
    await stop();
    throw err;
  }
}
