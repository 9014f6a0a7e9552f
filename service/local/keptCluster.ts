// The PostgreSQL cluster of the account service that `make run` starts: unlike
// the tests' throwaway clusters it is kept in a folder under the user's data
// directory, so accounts and results outlive the program. It is created on the
// first start; every start applies the schema files it has not applied yet.
import { createHash, randomBytes } from 'node:crypto';
import {
  closeSync,
  constants,
  existsSync,
  fsyncSync,
  lstatSync,
  openSync,
  readFileSync,
  renameSync,
  rmSync,
  writeSync,
} from 'node:fs';
import { homedir } from 'node:os';
import { basename, dirname, isAbsolute, join, relative, resolve } from 'node:path';
import { readBuildConfig } from '../../scripts/build-config.mjs';
import { type ChildProcess, spawn } from 'node:child_process';
import {
  asServer,
  type Cluster,
  clusterUrls,
  endLeftoverServer,
  here,
  initCluster,
  migrationFiles,
  passwdEntry,
  PG_BIN,
  removeAsServer,
  run,
  RUN_AS,
  saidOrEnded,
  startPostgresOnFreePort,
  stopLeftoverServer,
  stopPostgres,
} from './cluster';
import { CannotOpen, openDataFolder } from './dataFolder';
import { holdFolder } from './folderLock';
import { whatIs } from './plainFiles';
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

/**
 * Makes DIR with the folders above it that are missing, all the server
 * user's. They lie in that user's place, so that user's own process makes
 * them: whatever it has planted there can then lead nowhere but to its own
 * files.
 */
const makeServerFolder = (dir: string) => asServer('mkdir', 'umask 077 && mkdir -p -- "$1"', [dir]);

/** Runs STEP on FILE; a failure names them both. */
function step<T>(what: string, file: string, act: () => T): T {
  try {
    return act();
  } catch (err) {
    throw new Error(`${what} ${file} failed: ${(err as Error).message}`);
  }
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

/**
 * Writes PATH whole or not at all, readable by its user alone, and durably.
 * The text goes into a file made fresh, never through a link or into a file
 * found under the name (one an interrupted write left is removed first).
 */
function writeDurably(path: string, text: string) {
  const next = `${path}.new`;
  step('removing', next, () => rmSync(next, { force: true }));
  const fd = step('making', next, () =>
    openSync(next, constants.O_WRONLY | constants.O_CREAT | constants.O_EXCL | constants.O_NOFOLLOW, 0o600),
  );
  try {
    step('writing', next, () => {
      writeSync(fd, text);
      fsyncSync(fd);
    });
  } finally {
    closeSync(fd);
  }
  step('renaming', next, () => renameSync(next, path));
  syncFolder(dirname(path));
}

function removeDurably(path: string) {
  rmSync(path, { force: true });
  syncFolder(dirname(path));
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
  await makeServerFolder(dir);
  const password = randomBytes(18).toString('hex');
  await initCluster(data, password);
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
 * anew, but only when it has never been started: initdb writes no
 * postmaster.opts, and every start of the server does. A cluster that has
 * served may hold a learner's data, whatever a marker says.
 */
async function settleCreation(places: Places) {
  let text: string;
  try {
    text = readFileSync(places.creating, 'utf8');
  } catch {
    return;
  }
  if (!namesCluster(text, places)) return;
  if (!existsSync(places.secret)) {
    if (existsSync(join(places.data, 'postmaster.opts'))) {
      throw new CannotOpen(
        places.folder,
        `the folder has no secret for its cluster at ${places.data}, which has been started, so it is not made anew though a creation marker names it`,
      );
    }
    await removeAsServer(places.data);
  }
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
 * Copies the cluster DIR, which lies in this process's own folder, to TO in
 * the server user's place, leaving out its pid file. This process only reads;
 * the server user's own process makes TO (or takes it when it is an empty
 * folder) and writes everything in it.
 */
async function copyToServer(dir: string, to: string): Promise<void> {
  const reader = spawn('tar', ['-C', dir, '--exclude=./data/postmaster.pid', '-cf', '-', '.'], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const take =
    'umask 077 && { [ ! -e "$1" ] || rmdir -- "$1"; } && mkdir -p -- "$1" && exec tar -C "$1" --no-same-owner -xpf -';
  const writer = spawn('runuser', ['-u', RUN_AS, '--', '/bin/sh', '-c', take, 'sh', to], {
    cwd: '/',
    stdio: [reader.stdout, 'ignore', 'pipe'],
  });
  // The writer has the pipe now; this process's end of it would keep the reader from ever closing.
  reader.stdout.destroy();
  const ended = (child: ChildProcess, name: string) =>
    new Promise<void>((resolve, reject) => {
      let said = '';
      child.stderr!.setEncoding('utf8').on('data', (chunk: string) => (said += chunk));
      child.on('error', reject);
      child.on('close', (code, signal) => {
        if (code === 0) resolve();
        else reject(new Error(`${name} failed: ${saidOrEnded(said, String(signal ?? code))}`));
      });
    });
  await Promise.all([ended(reader, 'tar'), ended(writer, 'tar')]);
}

/**
 * What is at the cluster's place HOME, when something is: another cluster,
 * or whatever else there (a folder that is not empty is found by the move).
 */
function foundAt(home: string): string | undefined {
  const stats = lstatSync(home, { throwIfNoEntry: false });
  if (!stats || (stats.isDirectory() && !existsSync(join(home, 'data')))) return undefined;
  return stats.isDirectory() ? `another one is at ${home}` : `${whatIs(stats)} is at ${home}`;
}

/**
 * Under root, a cluster an older start left where this one cannot use it is
 * moved to the server user's home, where this start looks: one made inside
 * the folder, which the server's user no longer reaches now that the program
 * keeps its data folder private, and one named from the folder's path as it
 * was written (older starts did not follow links). It takes the place of an
 * empty folder there. A cluster that cannot be moved is named, with why, in
 * one line.
 */
async function moveOlderCluster(folder: string, written: string) {
  if (!isRoot()) return;
  const home = homeClusterDir(folder);
  const inside = join(folder, 'cluster');
  const older = [inside, homeClusterDir(resolve(written))].find(
    (dir) => dir !== home && existsSync(join(dir, 'data', 'PG_VERSION')),
  );
  if (!older || (older === inside && (await serverReaches(join(inside, 'data'))))) return;
  const found = foundAt(home);
  if (found) throw new CannotOpen(folder, `its cluster at ${older} is not used, since ${found}`);
  try {
    if (older === inside) {
      // The server's user cannot reach it, and this process makes nothing in that user's place: it is copied.
      await endLeftoverServer(join(inside, 'data'));
      await copyToServer(inside, home);
      rmSync(inside, { recursive: true });
    } else {
      await stopLeftoverServer(join(older, 'data'));
      await asServer('mv', 'umask 077 && mkdir -p -- "$(dirname -- "$2")" && mv -T -- "$1" "$2"', [older, home]);
    }
  } catch (err) {
    const why = older === inside ? `the server's user ${RUN_AS} cannot reach it` : 'it is named from another path';
    throw new CannotOpen(
      folder,
      `its cluster at ${older} is not used, since ${why}, and it could not be moved to ${home}: ${(err as Error).message}`,
    );
  }
}

export async function startKeptCluster(options: KeptClusterOptions): Promise<KeptCluster> {
  if (!PG_BIN) throw new Error('PostgreSQL server programs not found (install the postgresql package)');
  const { signal } = options;
  signal?.throwIfAborted();
  // Every spelling of the folder (links, dots) reaches one lock, one cluster and one secret.
  const folder = openDataFolder(options.folder);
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
    await settleCreation(places);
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
