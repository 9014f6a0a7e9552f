// Files opened only when they are what their place should hold: a plain file
// of the expected user's, with one name, reached without a link at its end.
// Whatever else is found under the name (a link, a FIFO, a second name of a
// file kept elsewhere) is never read or written through, and opening never
// blocks.
import { closeSync, constants, fstatSync, openSync, readFileSync, type Stats } from 'node:fs';
import { userCalled } from './passwd.ts';

/** What STATS shows, in words, for a line that says why a file was not used. */
export function whatIs(stats: Stats): string {
  if (stats.isSymbolicLink()) return 'a link';
  if (stats.isDirectory()) return 'a folder';
  if (stats.isFIFO()) return 'a FIFO';
  if (stats.isSocket()) return 'a socket';
  if (!stats.isFile()) return 'a device';
  return 'a file';
}

/** Something other than a plain file of its expected user's is under a file's name. */
export class NotPlain extends Error {
  constructor(
    readonly path: string,
    readonly found: string,
  ) {
    super(`${path} is ${found}, not a plain file of its own; it was left as it is`);
    this.name = 'NotPlain';
  }
}

/**
 * Opens PATH with FLAGS (O_CREAT makes it with MODE), only when it is a plain
 * file of the user UID with one name; answers its descriptor, or fails with
 * NotPlain, having written nothing.
 */
export function openPlainFile(path: string, flags: number, uid: number, mode = 0o600): number {
  let fd: number;
  try {
    fd = openSync(path, flags | constants.O_NOFOLLOW | constants.O_NONBLOCK, mode);
  } catch (err) {
    // What cannot even be opened so: a link, a folder to be written, a socket.
    const found = { ELOOP: 'a link', EISDIR: 'a folder', ENXIO: 'a socket' }[
      String((err as NodeJS.ErrnoException).code)
    ];
    throw found ? new NotPlain(path, found) : err;
  }
  const stats = fstatSync(fd);
  const found = !stats.isFile()
    ? whatIs(stats)
    : stats.uid !== uid
      ? `a file of ${userCalled(stats.uid)}`
      : stats.nlink !== 1
        ? `a file with ${stats.nlink} names`
        : undefined;
  if (found !== undefined) {
    closeSync(fd);
    throw new NotPlain(path, found);
  }
  return fd;
}

/** The text of the plain file PATH of the user UID, as `openPlainFile` finds it; undefined when there is none. */
export function readPlainFile(path: string, uid: number): string | undefined {
  let fd: number;
  try {
    fd = openPlainFile(path, constants.O_RDONLY, uid);
  } catch (err) {
    if ((err as NodeJS.ErrnoException).code === 'ENOENT') return undefined;
    throw err;
  }
  try {
    return readFileSync(fd, 'utf8');
  } finally {
    closeSync(fd);
  }
}
