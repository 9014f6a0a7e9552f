// The PostgreSQL cluster of the account service that `make run` starts: unlike
// the tests' throwaway clusters it is kept in a folder under the user's data
// directory, so accounts and results outlive the program. It is created on the
// first start; every start applies the schema files it has not applied yet.
import { createHash, randomBytes } from 'node:crypto';
import {
  chownSync,
  closeSync,
  existsSync,
  fsyncSync,
  mkdirSync,
  openSync,
  readFileSync,
  realpathSync,
  renameSync,
  rmSync,
  statSync,
  writeFileSync,
  writeSync,
} from 'node:fs';
import { homedir } from 'node:os';
import { basename, dirname, isAbsolute, join, relative, resolve } from 'node:path';
import { readBuildConfig } from '../../scripts/build-config.mjs';
import {
  type Cluster,
  clusterUrls,
  here,
  initCluster,
  migrationFiles,
  passwdEntry,
  PG_BIN,
  run,
  RUN_AS,
  startPostgresOnFreePort,
  stopLeftoverServer,
  stopPostgres,
  userInfoOf,
  userNameOf,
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

/** The cluster's place in the server user's home, named from FOLDER. */
function homeClusterDir(folder: string): string {
  const tag = createHash('sha256').update(folder).digest('hex').slice(0, 16);
  return join(homeOf(RUN_AS), 'rulmon-account-service', tag);
}

/**
 * Where the cluster of the folder whose real path is FOLDER lives. Under root
 * the server runs as the PostgreSQL system user, and the program makes its
 * data folder, which holds this one, its own user's alone: the cluster then
 * lives in the server user's home, under a name made from the folder. A
 * cluster that an older start made inside the folder stays where it is while
 * the server's user can reach it.
 */
export function clusterDir(folder: string): string {
  const inside = join(folder, 'cluster');
  if (!isRoot() || existsSync(join(inside, 'data'))) return inside;
  return homeClusterDir(folder);
}

function ownedByServer(path: string) {
  if (!isRoot()) return;
  const { uid, gid } = userInfoOf(RUN_AS);
  chownSync(path, uid, gid);
}

/** Makes DIR with the folders above it that are missing, all the server user's, who must pass through them. */
function makeServerFolder(dir: string) {
  const first = mkdirSync(dir, { recursive: true, mode: 0o700 });
  if (!first) return;
  for (let path = dir; path.length >= first.length; path = dirname(path)) ownedByServer(path);
}

/** Makes the folder's entries durable, so that a power cut cannot bring back or lose what was just done there. */
function syncFolder(dir: string) {
  const fd = openSync(dir, 'r');
  try {
    fsyncSync(fd);
  } finally {
    closeSync(fd);
  }
}

/** Writes PATH whole or not at all, readable by its user alone, and durably. */
function writeDurably(path: string, text: string) {
  const next = `${path}.new`;
  const fd = openSync(next, 'w', 0o600);
  try {
    writeSync(fd, text);
    fsyncSync(fd);
  } finally {
    closeSync(fd);
  }
  renameSync(next, path);
  syncFolder(dirname(path));
}

function removeDurably(path: string) {
  rmSync(path, { force: true });
  syncFolder(dirname(path));
}

/** The folder's data is there but this start cannot open it; the start leaves it as it is. */
class CannotOpen extends Error {
  constructor(folder: string, why: string) {
    super(`the account data in ${folder} cannot be opened: ${why}; it was left as it is`);
    this.name = 'CannotOpen';
  }
}

interface Places {
  /** The folder's real path. */
  folder: string;
  /** The cluster's folder, with its log. */
  dir: string;
  data: string;
  /** The superuser's password, kept in the folder itself. */
  secret: string;
  /** Written before a creation, naming the cluster it makes, and removed once its secret is written. */
  creating: string;
}

/** The marker's text for the cluster DATA: its path within the folder when it lies there, so that it still names it once the folder has moved. */
function markerText({ folder, data }: Places): string {
  return data.startsWith(`${folder}/`) ? relative(folder, data) : data;
}

/**
 * Whether the marker's TEXT names the cluster DATA. An older start wrote the
 * whole path of the cluster inside its folder, which names this folder's own
 * cluster wherever the folder has moved since.
 */
function namesCluster(text: string, { folder, data }: Places): boolean {
  if (!isAbsolute(text)) return join(folder, text) === data;
  return text === data || (data === join(folder, 'cluster', 'data') && text.endsWith('/cluster/data'));
}

/**
 * Makes the cluster. Until its secret is written nobody can have used it, so
 * only a cluster whose creation was marked under way is ever made anew. The
 * marker is gone for good before the cluster is first started.
 */
async function create(places: Places): Promise<string> {
  const { dir, data, secret, creating } = places;
  writeDurably(creating, markerText(places));
  makeServerFolder(dir);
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
  writeDurably(secret, password + '\n');
  removeDurably(creating);
  return password;
}

/**
 * Settles what a creation that did not finish left. Only a marker that names
 * this very cluster is acted on. Its secret is written once the cluster is
 * whole, so a secret beside the marker means that creation ended: only the
 * marker goes. Without a secret the half-made cluster is removed, to be made
 * anew.
 */
function settleCreation(places: Places) {
  let text: string;
  try {
    text = readFileSync(places.creating, 'utf8');
  } catch {
    return;
  }
  if (!namesCluster(text, places)) return;
  if (!existsSync(places.secret)) rmSync(places.data, { recursive: true, force: true });
  removeDurably(places.creating);
}

/** Whether the server's user reaches the cluster DATA, through every folder above it. */
async function serverReaches(data: string): Promise<boolean> {
  try {
    await run('test', ['-r', join(data, 'PG_VERSION')]);
    return true;
  } catch {
    return false;
  }
}

/**
 * Under root, a cluster an older start left where this one cannot use it is
 * moved to the server user's home, where this start looks: one made inside
 * the folder, which the server's user no longer reaches now that the program
 * keeps its data folder private, and one named from the folder's path as it
 * was written (older starts did not follow links). A cluster that cannot be
 * moved is named, with why, in one line.
 */
async function moveOlderCluster(folder: string, written: string) {
  if (!isRoot()) return;
  const home = homeClusterDir(folder);
  const inside = join(folder, 'cluster');
  const older = [inside, homeClusterDir(resolve(written))].find(
    (dir) => dir !== home && existsSync(join(dir, 'data', 'PG_VERSION')),
  );
  if (!older || (older === inside && (await serverReaches(join(inside, 'data'))))) return;
  if (existsSync(home)) {
    throw new CannotOpen(folder, `its cluster at ${older} is not used, since another one is at ${home}`);
  }
  await stopLeftoverServer(join(older, 'data'));
  try {
    makeServerFolder(dirname(home));
    renameSync(older, home);
  } catch (err) {
    const why = older === inside ? `the server's user ${RUN_AS} cannot reach it` : 'it is named from another path';
    throw new CannotOpen(
      folder,
      `its cluster at ${older} is not used, since ${why}, and it could not be moved to ${home}: ${(err as Error).message}`,
    );
  }
}

/**
 * Under root, a data folder of another user's is refused before anything is
 * made or changed in it: its cluster is that user's, and a file made there by
 * root would be in that user's way.
 */
function refuseOtherUsersFolder(written: string) {
  if (!isRoot()) return;
  let path = resolve(written);
  while (!existsSync(path)) path = dirname(path);
  const { uid } = statSync(path);
  if (uid === 0) return;
  const owner = userNameOf(uid);
  const user = owner ? `user ${owner}` : `user id ${uid}`;
  throw new CannotOpen(resolve(written), `it belongs to ${user}, not to root; start it as that user`);
}

export async function startKeptCluster(options: KeptClusterOptions): Promise<KeptCluster> {
  if (!PG_BIN) throw new Error('PostgreSQL server programs not found (install the postgresql package)');
  const { signal } = options;
  signal?.throwIfAborted();
  refuseOtherUsersFolder(options.folder);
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
    await moveOlderCluster(folder, options.folder);
    const dir = clusterDir(folder);
    data = join(dir, 'data');
    const places: Places = { folder, dir, data, secret: join(folder, 'secret'), creating: join(folder, 'creating') };
    signal?.throwIfAborted();
    // No live start holds the folder, so a server still running there was left by one that was killed.
    await stopLeftoverServer(data);
    settleCreation(places);
    const hasCluster = existsSync(data);
    const hasSecret = existsSync(places.secret);
    if (hasCluster && !hasSecret) throw new CannotOpen(folder, `the folder has no secret for its cluster at ${data}`);
    if (hasSecret && !hasCluster) throw new CannotOpen(folder, `the folder's secret has no cluster at ${data}`);
    const wrongSecret = new CannotOpen(folder, `the folder's secret is not the password of its cluster at ${data}`);
    const created = !hasCluster;
    const password = created ? await create(places) : readFileSync(places.secret, 'utf8').trim();
    // Written into addresses and a statement below; a secret this program wrote is hex.
    if (!/^[0-9a-f]+$/.test(password)) throw wrongSecret;

    const port = await startPostgresOnFreePort(data, dir);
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
