// A throwaway PostgreSQL cluster in a temporary folder, listening on loopback
// only. PostgreSQL refuses to run as root, so under root the server programs
// run as the unprivileged "postgres" system user.
import { execFile, spawn } from 'node:child_process';
import {
  chownSync,
  existsSync,
  lstatSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  readlinkSync,
  rmSync,
  statSync,
} from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { randomBytes } from 'node:crypto';
import { fileURLToPath } from 'node:url';
import { readLocalConfig } from './config.ts';
import { userInfoOf } from './passwd.ts';
import { readPlainFile } from './plainFiles.ts';
import { withClient } from './withClient.ts';

export { passwdEntry, userInfoOf, userNameOf } from './passwd.ts';

export const PG_BIN = process.env.RULMON_PG_BIN ?? findPgBin();
export const RUN_AS = process.env.RULMON_PG_USER ?? 'postgres';

function findPgBin(): string {
  const root = '/usr/lib/postgresql';
  if (existsSync(root)) {
    const versions = readdirSync(root)
      .filter((v) => /^\d+$/.test(v))
      .sort((a, b) => Number(b) - Number(a));
    for (const v of versions) if (existsSync(join(root, v, 'bin', 'initdb'))) return join(root, v, 'bin');
  }
  return '';
}

export interface Cluster {
  dir: string;
  port: number;
  /** Superuser: owns the schema, runs migrations and the auth side. */
  adminUrl: string;
  /** Login role of the data side: may only switch to anon, authenticated or service_role. */
  authenticatorUrl: string;
  stop(): Promise<void>;
}

function anyFreePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const srv = createServer();
    srv.unref();
    srv.on('error', reject);
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address() as { port: number };
      srv.close(() => resolve(port));
    });
  });
}

/** Ports this process has handed out: each is meant for one server, which may not have bound it yet. */
const handedOut = new Set<number>();

/**
 * A free loopback port, never one handed out before by this process, nor the
 * one the kept service of `make run` listens on, nor the one the service tests'
 * own service is built for.
 */
export async function freePort(): Promise<number> {
  const kept = [readLocalConfig().port, Number(process.env.RULMON_TEST_SERVICE_PORT)];
  for (;;) {
    const port = await anyFreePort();
    if (!kept.includes(port) && !handedOut.has(port)) {
      handedOut.add(port);
      return port;
    }
  }
}

/** Fails at once, before any cluster is made, when the port is taken. */
export async function assertPortFree(port: number): Promise<void> {
  await new Promise<void>((resolve, reject) => {
    const srv = createServer();
    srv.once('error', () =>
      reject(new Error(`port ${port} on 127.0.0.1 is in use (is the local service already running?)`)),
    );
    srv.listen(port, '127.0.0.1', () => srv.close(() => resolve()));
  });
}

/** The ids the server runs with: under root the system user's, otherwise this process's own. */
export function serverIds(): { uid: number; gid: number } {
  return process.getuid?.() === 0 ? userInfoOf(RUN_AS) : { uid: process.getuid!(), gid: process.getgid!() };
}

/** What a program that failed wrote on its error output, in one line, or how it ENDED when it wrote nothing there. */
export function saidOrEnded(stderr: string, ended: string): string {
  const said = stderr.split('\n').filter((line) => line.trim());
  return said.length ? said.join('; ') : `it ended with ${ended}`;
}

/**
 * Runs a program as the server's user: under root as the unprivileged system
 * user, so that whatever it makes, opens or removes in that user's places is
 * reached with that user's rights alone. INPUT is its standard input. A
 * failure says, in one line, what the program itself wrote on its error
 * output, or how it ended when it wrote nothing there; it is called NAME
 * there, the program's own name by default.
 */
export function run(cmd: string, args: string[], { input = '', name = basename(cmd) } = {}): Promise<string> {
  const isRoot = process.getuid?.() === 0;
  const [file, argv] = isRoot ? ['runuser', ['-u', RUN_AS, '--', cmd, ...args]] : [cmd, args];
  return new Promise((resolve, reject) => {
    const child = execFile(file, argv, { cwd: '/', maxBuffer: 4 << 20 }, (err, stdout, stderr) => {
      if (!err) return resolve(stdout);
      const { code, signal } = err as { code?: number | string | null; signal?: string | null };
      const ended =
        typeof code === 'string'
          ? `${file} could not be run (${code})`
          : signal
            ? `signal ${signal}`
            : `exit code ${code}`;
      reject(new Error(`${name} failed: ${saidOrEnded(stderr, ended)}`));
    });
    // A program that reads less than it is given (or nothing) must not fail the run.
    child.stdin?.on('error', () => {});
    child.stdin?.end(input);
  });
}

/** Runs the shell SCRIPT as the server's user, as `run` does, with ARGS as its $1, $2 and on: never as shell text. */
export const asServer = (name: string, script: string, args: string[], input?: string) =>
  run('/bin/sh', ['-c', script, 'sh', ...args], { name, input });

/** Removes PATH, with what is under it, as the server's user; links in it are removed, never followed. */
export const removeAsServer = (path: string) => asServer('rm', 'rm -rf -- "$1"', [path]);

export const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));

/** The superuser every cluster is made with. */
export const ADMIN = 'rulmon_admin';

/**
 * Makes a cluster in DATA whose superuser password is PASSWORD. The password
 * reaches initdb through a pipe of the server user's own, never through a
 * file: a file would have to be made in a place of that user's.
 */
export async function initCluster(data: string, password: string, extra: string[] = []): Promise<void> {
  await asServer(
    'initdb',
    'cat | "$@"',
    [
      join(PG_BIN, 'initdb'),
      '-D',
      data,
      '-U',
      ADMIN,
      '--pwfile=/dev/stdin',
      '--auth',
      'scram-sha-256',
      '--encoding',
      'UTF8',
      '--locale',
      'C.UTF-8',
      ...extra,
    ],
    password + '\n',
  );
}

const READY_WAIT_MS = 60_000;

/** What a server says at every start and stop, which is never why it failed. */
const ROUTINE =
  /^(starting PostgreSQL |listening on |database system is shut down|redirecting log output|ending log output)/;

/**
 * The server's reason for not starting, in what this start's server wrote to
 * its log from byte FROM on: every line at a level but the routine ones (a
 * LOG line names a bad setting, a FATAL one may only sum up), with their
 * details, and the lines it writes without a level before its log is set up.
 */
function serverReason(log: string, from: number, uid: number): string | undefined {
  let text: string | undefined;
  try {
    text = readPlainFile(log, uid);
  } catch {
    // Not the server's own log: nothing in it is the server's reason.
  }
  const said = Buffer.from(text ?? '')
    .subarray(from)
    .toString('utf8')
    .split('\n');
  const reasons = said.flatMap((line) => {
    if (!line.trim()) return [];
    const [, level, text] =
      /\b(DEBUG\d|LOG|INFO|NOTICE|WARNING|ERROR|FATAL|PANIC|DETAIL|HINT|CONTEXT|STATEMENT):\s+(.*)$/.exec(line) ?? [];
    if (!level) return [line.trim()];
    return ['DETAIL', 'WARNING', 'ERROR', 'FATAL', 'PANIC'].includes(level) || (level === 'LOG' && !ROUTINE.test(text))
      ? [text]
      : [];
  });
  return reasons.length ? reasons.join('; ') : undefined;
}

/** The server did not start because its port was taken: another port may be tried. */
class PortTaken extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'PortTaken';
  }
}

/** Whether the pid file of DATA, a file of the user UID, says the server of process PID accepts connections. */
function isReady(data: string, pid: number, uid: number): boolean {
  let lines: string[];
  try {
    lines = (readPlainFile(join(data, 'postmaster.pid'), uid) ?? '').split('\n');
  } catch {
    return false;
  }
  // A file left by a server that was killed says "ready" too, with its own pid.
  return Number(lines[0]) === pid && lines[7]?.trim() === 'ready';
}

/** The size of the plain file PATH, 0 when there is none: what the server writes next starts there. */
function sizeOf(path: string): number {
  const stats = lstatSync(path, { throwIfNoEntry: false });
  return stats?.isFile() ? stats.size : 0;
}

/**
 * Starts the server of DATA on loopback PORT, its log in DIR, and waits until
 * it accepts connections. The server is started as a program, never through a
 * shell's reading of a path, and it listens on no Unix socket, whose path the
 * system bounds to 107 bytes. A failure says the server's own reason, in one
 * line; a taken port fails with PortTaken.
 */
export async function startPostgres(data: string, dir: string, port: number, settings: string[] = []): Promise<void> {
  const log = join(dir, 'server.log');
  const args = ['-D', data];
  for (const setting of ['listen_addresses=127.0.0.1', `port=${port}`, 'unix_socket_directories=', ...settings]) {
    args.push('-c', setting);
  }
  const from = sizeOf(log);
  const { uid } = serverIds();
  // The log lies in the server user's place: the process that becomes the
  // server opens it with that user's ids alone, then becomes the server
  // itself, so that the pid file names this very process. In a session of its
  // own a Ctrl-C in the terminal does not reach it; the cluster's stop ends it.
  const opensItsLog = 'umask 077 && log=$1 && shift && exec "$@" >>"$log" 2>&1';
  const server = spawn('/bin/sh', ['-c', opensItsLog, 'sh', log, join(PG_BIN, 'postgres'), ...args], {
    cwd: '/',
    detached: true,
    stdio: ['ignore', 'ignore', 'pipe'],
    ...(process.getuid?.() === 0 ? userInfoOf(RUN_AS) : {}),
  });
  // Only what the shell says before the server takes its place, such as a log it cannot open.
  let shellSaid = '';
  server.stderr.setEncoding('utf8').on('data', (chunk: string) => (shellSaid += chunk));
  server.unref();
  let ended: string | undefined;
  server.once('error', (err) => (ended = err.message));
  server.once('exit', (code, signal) => (ended = signal ? `signal ${signal}` : `exit code ${code}`));
  const until = Date.now() + READY_WAIT_MS;
  while (ended === undefined) {
    if (server.pid !== undefined && isReady(data, server.pid, uid)) return;
    // Ends the wait only: the server that may still come up is stopped with the cluster.
    if (Date.now() > until) {
      throw new Error(`PostgreSQL did not get ready within ${READY_WAIT_MS / 1000} s (its log: ${log})`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const reason = `PostgreSQL did not start: ${serverReason(log, from, uid) ?? saidOrEnded(shellSaid, ended)}`;
  throw /could not bind IPv4 address .*: Address already in use/.test(reason)
    ? new PortTaken(reason)
    : new Error(reason);
}

const PORT_TRIES = 5;

/**
 * Runs START on PORT, or on a free port from NEXT_PORT when none is given. A
 * port taken between its choice and the bind (TAKEN tells such a failure) gets
 * another try on another free port, up to five tries in all; a failed try has
 * bound nothing.
 */
export async function onFreePort<T>(
  start: (port: number) => Promise<T>,
  taken: (err: unknown) => boolean,
  port?: number,
  nextPort: () => Promise<number> = freePort,
): Promise<T> {
  for (let tried = 1; ; tried++) {
    try {
      return await start(port ?? (await nextPort()));
    } catch (err) {
      if (!taken(err) || tried === PORT_TRIES) throw err;
      port = undefined;
    }
  }
}

/** Starts the server of DATA as `startPostgres` does, on a free port from NEXT_PORT, and answers that port. */
export function startPostgresOnFreePort(
  data: string,
  dir: string,
  settings: string[] = [],
  nextPort: () => Promise<number> = freePort,
): Promise<number> {
  const start = async (port: number) => {
    await startPostgres(data, dir, port, settings);
    return port;
  };
  return onFreePort(start, (err) => err instanceof PortTaken, undefined, nextPort);
}

const STOP_WAIT_MS = 60_000;

/**
 * The processes of the PostgreSQL server program that work in the data
 * folder DATA: a server works in its data folder, and so do all its children.
 * The folder is known by itself (its device and inode), however each reaches
 * it: a link, a bind mount. Another user's processes cannot be read, and are
 * not ours.
 */
function serverProcessesIn(data: string): number[] {
  const folder = statSync(data, { bigint: true });
  return readdirSync('/proc')
    .filter((name) => /^\d+$/.test(name))
    .filter((pid) => {
      try {
        if (!/\/postgres( \(deleted\))?$/.test(readlinkSync(`/proc/${pid}/exe`))) return false;
        const cwd = statSync(`/proc/${pid}/cwd`, { bigint: true });
        return cwd.dev === folder.dev && cwd.ino === folder.ino;
      } catch {
        return false;
      }
    })
    .map(Number);
}

/**
 * Stops a server left running in DATA by a start that was killed, and waits
 * until nothing of it works there any longer. Its pid file is read only as a
 * hint: after a crash or a reboot its number may be any other process, which
 * is never signalled. Answers whether a pid file is there.
 */
export async function endLeftoverServer(data: string): Promise<boolean> {
  let said: string | undefined;
  try {
    said = readPlainFile(join(data, 'postmaster.pid'), serverIds().uid);
  } catch {
    // Not a pid file the server wrote: nothing it names is signalled.
    said = '';
  }
  if (said === undefined) return false;
  const named = Number(said.split('\n')[0]);
  if (serverProcessesIn(data).includes(named)) process.kill(named, 'SIGINT');
  // A server killed outright leaves children that end by themselves soon after.
  const until = Date.now() + STOP_WAIT_MS;
  for (let left = serverProcessesIn(data); left.length; left = serverProcessesIn(data)) {
    if (Date.now() > until) {
      throw new Error(
        `the server left running in ${data} (process ${left.join(', ')}) did not end within ${STOP_WAIT_MS / 1000} s`,
      );
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return true;
}

/**
 * Ends a server left running in DATA, as `endLeftoverServer` does. A pid file
 * still there once no server works in DATA is stale and is removed, as the
 * server's user, since the server refuses to start over a pid file whose
 * number is alive.
 */
export async function stopLeftoverServer(data: string): Promise<void> {
  if (await endLeftoverServer(data)) await removeAsServer(join(data, 'postmaster.pid'));
}

export async function stopPostgres(data: string): Promise<void> {
  try {
    await run(join(PG_BIN, 'pg_ctl'), ['stop', '-D', data, '-m', 'fast', '-w']);
  } catch {
    // already down
  }
}

/** Connection addresses of the superuser and of the data side's login role, which share the password. */
export function clusterUrls(password: string, port: number): Pick<Cluster, 'adminUrl' | 'authenticatorUrl'> {
  return {
    adminUrl: `postgres://${ADMIN}:${password}@127.0.0.1:${port}/postgres`,
    authenticatorUrl: `postgres://authenticator:${password}@127.0.0.1:${port}/postgres`,
  };
}

/** The SQL files of the hosted schema, in the order they are applied. */
export function migrationFiles(): string[] {
  const dir = here('../migrations/');
  return readdirSync(dir)
    .filter((f) => f.endsWith('.sql'))
    .sort()
    .map((f) => join(dir, f));
}

export async function startCluster(): Promise<Cluster> {
  if (!PG_BIN) throw new Error('PostgreSQL server programs not found (install the postgresql package)');
  const dir = mkdtempSync(join(tmpdir(), 'rulmon-pg-'));
  const isRoot = process.getuid?.() === 0;
  const password = randomBytes(18).toString('hex');
  const data = join(dir, 'data');
  if (isRoot) {
    // Made just now by this process: no other user has had it.
    const { uid, gid } = userInfoOf(RUN_AS);
    chownSync(dir, uid, gid);
  }
  const stop = async () => {
    await stopPostgres(data);
    // What the server's user made is removed by that user; the emptied folder is this process's.
    await asServer('rm', 'find "$1" -mindepth 1 -delete', [dir]).catch(() => {});
    rmSync(dir, { recursive: true, force: true });
  };
  let port: number;
  try {
    await initCluster(data, password, ['--no-sync']);
    port = await startPostgresOnFreePort(data, dir, [
      'fsync=off',
      'synchronous_commit=off',
      'full_page_writes=off',
      'max_connections=50',
    ]);
  } catch (err) {
    await stop();
    throw err;
  }
  const { adminUrl, authenticatorUrl } = clusterUrls(password, port);
  try {
    await withClient(adminUrl, async (client) => {
      await client.query(readFileSync(here('./auth-schema.sql'), 'utf8'));
      // The password is our own hex string, so it can be written into the statement.
      await client.query(`alter role authenticator password '${password}'`);
      for (const file of migrationFiles()) await client.query(readFileSync(file, 'utf8'));
    });
  } catch (err) {
    await stop();
    throw err;
  }
  return { dir, port, adminUrl, authenticatorUrl, stop };
}
