// A throwaway PostgreSQL cluster in a temporary folder, listening on loopback
// only. PostgreSQL refuses to run as root, so under root the server programs
// run as the unprivileged "postgres" system user.
import { type ChildProcess, execFile, spawn } from 'node:child_process';
import {
  chownSync,
  closeSync,
  existsSync,
  fchownSync,
  fstatSync,
  mkdtempSync,
  openSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { randomBytes } from 'node:crypto';
import { fileURLToPath } from 'node:url';
import { readLocalConfig } from './config.ts';
import { withClient } from './withClient.ts';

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

/** A free loopback port, never the one the kept service of `make run` listens on. */
export async function freePort(): Promise<number> {
  const kept = readLocalConfig().port;
  for (;;) {
    const port = await anyFreePort();
    if (port !== kept) return port;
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

/** Runs a PostgreSQL program, as the unprivileged system user when this process is root. */
export function run(cmd: string, args: string[]): Promise<string> {
  const isRoot = process.getuid?.() === 0;
  const [file, argv] = isRoot ? ['runuser', ['-u', RUN_AS, '--', cmd, ...args]] : [cmd, args];
  return new Promise((resolve, reject) => {
    execFile(file, argv, { cwd: '/', maxBuffer: 4 << 20 }, (err, stdout, stderr) => {
      if (err) reject(new Error(`${cmd} failed: ${err.message}\n${stdout}\n${stderr}`));
      else resolve(stdout);
    });
  });
}

export const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));

/** The superuser every cluster is made with. */
export const ADMIN = 'rulmon_admin';

/** Makes a cluster in DATA whose superuser password is in PWFILE. */
export async function initCluster(data: string, pwfile: string, extra: string[] = []): Promise<void> {
  await run(join(PG_BIN, 'initdb'), [
    '-D',
    data,
    '-U',
    ADMIN,
    '--pwfile',
    pwfile,
    '--auth',
    'scram-sha-256',
    '--encoding',
    'UTF8',
    '--locale',
    'C.UTF-8',
    ...extra,
  ]);
}

const READY_WAIT_MS = 60_000;

/**
 * The server's reason for not starting, from what this start wrote to its
 * log from byte FROM on. A FATAL line may only sum up (no sockets at all);
 * the lines before it that say what could not be done give the cause.
 */
function serverReason(log: string, from: number): string | undefined {
  const said = readFileSync(log).subarray(from).toString('utf8').split('\n');
  const reasons = said.flatMap((line) => {
    const [, level, text] = /\b(LOG|WARNING|ERROR|FATAL|PANIC):\s+(.*)$/.exec(line) ?? [];
    if (!level) return [];
    return level === 'LOG' || level === 'WARNING' ? (text.startsWith('could not ') ? [text] : []) : [text];
  });
  // Before its log is set up the server says why without a level.
  const all = reasons.length ? reasons : said.filter((line) => line.trim());
  return all.length ? all.join('; ') : undefined;
}

/** Whether the pid file of DATA says the server of process PID accepts connections. */
function isReady(data: string, pid: number): boolean {
  let lines: string[];
  try {
    lines = readFileSync(join(data, 'postmaster.pid'), 'utf8').split('\n');
  } catch {
    return false;
  }
  // A file left by a server that was killed says "ready" too, with its own pid.
  return Number(lines[0]) === pid && lines[7]?.trim() === 'ready';
}

/**
 * Starts the server of DATA on loopback PORT, its log in DIR, and waits until
 * it accepts connections. The server is started as a program, never through a
 * shell, so no path is read as shell text, and it listens on no Unix socket,
 * whose path the system bounds to 107 bytes. A failure says the server's own
 * reason, in one line.
 */
export async function startPostgres(data: string, dir: string, port: number, settings: string[] = []): Promise<void> {
  const log = join(dir, 'server.log');
  const args = ['-D', data];
  for (const setting of ['listen_addresses=127.0.0.1', `port=${port}`, 'unix_socket_directories=', ...settings]) {
    args.push('-c', setting);
  }
  const fd = openSync(log, 'a', 0o600);
  let server: ChildProcess;
  let from: number;
  try {
    from = fstatSync(fd).size;
    // Started with the system user's ids rather than through runuser, so that
    // its process is the server whose pid the pid file names.
    const user = process.getuid?.() === 0 ? userInfoOf(RUN_AS) : undefined;
    if (user) fchownSync(fd, user.uid, user.gid);
    // In a session of its own a Ctrl-C in the terminal does not reach it; the cluster's stop ends it.
    server = spawn(join(PG_BIN, 'postgres'), args, { cwd: '/', detached: true, stdio: ['ignore', fd, fd], ...user });
  } finally {
    closeSync(fd);
  }
  server.unref();
  let ended: string | undefined;
  server.once('error', (err) => (ended = err.message));
  server.once('exit', (code, signal) => (ended = signal ? `signal ${signal}` : `exit code ${code}`));
  const until = Date.now() + READY_WAIT_MS;
  while (ended === undefined) {
    if (server.pid !== undefined && isReady(data, server.pid)) return;
    // Ends the wait only: the server that may still come up is stopped with the cluster.
    if (Date.now() > until) {
      throw new Error(`PostgreSQL did not get ready within ${READY_WAIT_MS / 1000} s (its log: ${log})`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`PostgreSQL did not start: ${serverReason(log, from) ?? `it ended with ${ended}`}`);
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
  const port = await freePort();
  const password = randomBytes(18).toString('hex');
  const data = join(dir, 'data');
  const pwfile = join(dir, 'pw');
  writeFileSync(pwfile, password + '\n', { mode: 0o600 });
  if (isRoot) {
    const { uid, gid } = userInfoOf(RUN_AS);
    chownSync(dir, uid, gid);
    chownSync(pwfile, uid, gid);
  }
  const stop = async () => {
    await stopPostgres(data);
    rmSync(dir, { recursive: true, force: true });
  };
  try {
    await initCluster(data, pwfile, ['--no-sync']);
    rmSync(pwfile);
    await startPostgres(data, dir, port, [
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

/** The fields of the system user's line in /etc/passwd, if there is one. */
export function passwdEntry(name: string): string[] | undefined {
  return readFileSync('/etc/passwd', 'utf8')
    .split('\n')
    .find((l) => l.startsWith(`${name}:`))
    ?.split(':');
}

export function userInfoOf(name: string): { uid: number; gid: number } {
  const f = passwdEntry(name);
  if (!f) throw new Error(`system user "${name}" not found; it comes with the postgresql package`);
  return { uid: Number(f[2]), gid: Number(f[3]) };
}
