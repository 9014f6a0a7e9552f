// One live start at a time for a kept data folder. The lock is a listening
// socket in Linux's abstract namespace, named after the folder: the system
// lets go of it when its process ends, however it ends, so a lock is never
// left behind by a killed program. Asked, the holder tells its process and the
// port its service is reached at.
import { createHash } from 'node:crypto';
import { connect, createServer, type Server } from 'node:net';

interface Holder {
  pid?: number;
  port?: number;
}

/** The folder's data is in use by another live start. */
class FolderInUse extends Error {
  constructor(folder: string, holder: Holder) {
    const who = holder.pid !== undefined ? `the make run in process ${holder.pid}` : 'another run';
    const where =
      holder.port !== undefined
        ? `, whose service is at port ${holder.port}; run on that port (RULMON_SERVICE_PORT=${holder.port} make run) or end that run first`
        : '; end that run first';
    super(`the account data in ${folder} is in use by ${who}${where}`);
    this.name = 'FolderInUse';
  }
}

const ASK_WAIT_MS = 5_000;

/** The lock's name for the folder whose real path is FOLDER. */
export function lockName(folder: string): string {
  const tag = createHash('sha256').update(folder).digest('hex').slice(0, 32);
  return `\0rulmon-account-service-${tag}`;
}

function listen(server: Server, name: string): Promise<boolean> {
  return new Promise((resolve, reject) => {
    const failed = (err: NodeJS.ErrnoException) => (err.code === 'EADDRINUSE' ? resolve(false) : reject(err));
    server.once('error', failed);
    server.listen(name, () => {
      server.off('error', failed);
      resolve(true);
    });
  });
}

/** What the holder says of itself; undefined when nobody holds the name any longer. */
function ask(name: string): Promise<Holder | undefined> {
  return new Promise((resolve) => {
    let said = '';
    const socket = connect(name);
    socket.setTimeout(ASK_WAIT_MS, () => socket.destroy());
    socket.setEncoding('utf8');
    socket.on('data', (chunk: string) => (said += chunk));
    socket.on('error', (err: NodeJS.ErrnoException) => resolve(err.code === 'ECONNREFUSED' ? undefined : {}));
    socket.on('close', () => resolve(heard(said)));
  });
}

/**
 * What of the answer SAID is shown: any local process may take the lock's name
 * and answer anything, so only a whole pid and a port number are kept.
 */
function heard(said: string): Holder {
  let answer: unknown;
  try {
    answer = JSON.parse(said);
  } catch {
    return {};
  }
  const { pid, port } = ((typeof answer === 'object' && answer) || {}) as Record<string, unknown>;
  return {
    pid: typeof pid === 'number' && Number.isSafeInteger(pid) && pid > 0 ? pid : undefined,
    port: typeof port === 'number' && Number.isInteger(port) && port >= 1 && port <= 65535 ? port : undefined,
  };
}

/**
 * Holds FOLDER, a real path, for this process until `release`, or fails with
 * FolderInUse naming the live holder.
 */
export async function holdFolder(folder: string, reachedAt?: number): Promise<{ release(): Promise<void> }> {
  const name = lockName(folder);
  const about = JSON.stringify({ pid: process.pid, port: reachedAt } satisfies Holder);
  for (;;) {
    const server = createServer((socket) => {
      socket.on('error', () => socket.destroy());
      socket.end(about);
    });
    // The lock alone keeps no process running.
    server.unref();
    if (await listen(server, name)) {
      return { release: () => new Promise<void>((resolve) => server.close(() => resolve())) };
    }
    const holder = await ask(name);
    // A holder that ended between the two steps leaves the name free: try again.
    if (holder) throw new FolderInUse(folder, holder);
  }
}
