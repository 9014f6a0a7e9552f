// One live start at a time for a kept data folder. The lock is a lock on the
// file "lock" inside the folder, which is its user's alone: no other user can
// take it, and every way to the folder (links, bind mounts, other network
// namespaces) meets the same file. The system lets go of it when its process
// ends, however it ends, so a lock is never left behind by a killed program.
// While held, the file tells the holder's process and the port its service is
// reached at. The lock is only ever a plain file of the folder's user with
// one name: whatever else is found under its name is left as it is.
import { spawnSync } from 'node:child_process';
import { closeSync, constants, ftruncateSync, readSync, writeSync } from 'node:fs';
import { join } from 'node:path';
import { NotPlain, openPlainFile } from './plainFiles';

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

/** flock's exit code when the lock is held by another. */
const HELD = 75;

/**
 * What of the answer SAID is shown: only a whole pid and a port number are
 * kept, so that nothing in the file can be shown as text or suggested as a
 * command.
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

/** What the open lock file FD holds, read from its start; a plain file's read never blocks. */
function said(fd: number): string {
  const text = Buffer.alloc(4096);
  return text.subarray(0, readSync(fd, text, 0, text.length, 0)).toString('utf8');
}

/**
 * Holds FOLDER, a real path, for this process until `release`, or fails with
 * FolderInUse naming the live holder.
 */
export async function holdFolder(folder: string, reachedAt?: number): Promise<{ release(): Promise<void> }> {
  const file = join(folder, 'lock');
  const cannot = (why: string) => new Error(`the account data in ${folder} could not be locked: ${why}`);
  let fd: number;
  try {
    fd = openPlainFile(file, constants.O_RDWR | constants.O_CREAT, process.getuid!());
  } catch (err) {
    throw err instanceof NotPlain ? cannot(err.message) : cannot(`opening ${file} failed: ${(err as Error).message}`);
  }
  // The lock belongs to the open file, which this process keeps: it lasts after flock has ended.
  const took = spawnSync('flock', ['--exclusive', '--nonblock', '--conflict-exit-code', String(HELD), '3'], {
    stdio: ['ignore', 'ignore', 'pipe', fd],
    encoding: 'utf8',
  });
  if (took.status !== 0) {
    try {
      if (took.status === HELD) throw new FolderInUse(folder, heard(said(fd)));
    } finally {
      closeSync(fd);
    }
    throw cannot(took.error?.message ?? (took.stderr.trim() || `flock ended with ${took.signal ?? took.status}`));
  }
  try {
    ftruncateSync(fd, 0);
    writeSync(fd, JSON.stringify({ pid: process.pid, port: reachedAt } satisfies Holder), 0);
  } catch (err) {
    // Let go at once: a start that could not say who holds the folder holds it no longer.
    closeSync(fd);
    throw cannot(`writing ${file} failed: ${(err as Error).message}`);
  }
  let held = true;
  return {
    async release() {
      if (!held) return;
      held = false;
      // Emptied while still held, so that the next holder's refusals never name this one.
      ftruncateSync(fd, 0);
      closeSync(fd);
    },
  };
}
