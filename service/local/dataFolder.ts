// The kept data folder is opened only where no other user can change it: the
// cluster's password is written there, and what is found there is trusted.
// A folder that another user may write in, or that anyone but its user and
// root may rename or replace (through a folder above it), is refused before
// anything is made or written in it.
import { chmodSync, existsSync, mkdirSync, realpathSync, type Stats, statSync } from 'node:fs';
import { basename, dirname, join, resolve } from 'node:path';
import { groupOf, userCalled, userNameOf } from './passwd';

/** The folder's data is there but this start cannot open it; the start leaves it as it is. */
export class CannotOpen extends Error {
  constructor(folder: string, why: string) {
    super(`the account data in ${folder} cannot be opened: ${why}; it was left as it is`);
    this.name = 'CannotOpen';
  }
}

const STICKY = 0o1000;

/**
 * Who, besides the user ME and root, can write in the folder STATS shows, if
 * anyone. In a sticky folder (such as /tmp) only an entry's owner may rename
 * or remove it, so writing there harms no entry of ME's: STICKY_GUARDS says
 * that the entry that matters is one.
 */
function othersWriting(stats: Stats, me: number, stickyGuards: boolean): string | undefined {
  if ((stats.mode & STICKY) !== 0 && stickyGuards) return undefined;
  if ((stats.mode & 0o002) !== 0) return 'any user';
  if ((stats.mode & 0o020) === 0) return undefined;
  const { name, users } = groupOf(stats.gid);
  const mine = [userNameOf(me), 'root'];
  return users === 'anyone' || users.some((user) => !mine.includes(user)) ? `the users of group ${name}` : undefined;
}

/**
 * Opens the data folder WRITTEN for this process's user and answers its real
 * path, the only one used from then on. Every folder from the system's root
 * down to it must be its user's or root's, and written in by no one else; the
 * folder itself is its user's. Missing folders are made, one at a time below
 * the last that exists, and the folder is made its user's alone (700) at
 * every start: its secret opens the learner's data.
 */
export function openDataFolder(written: string): string {
  const me = process.getuid!();
  let near = resolve(written);
  const missing: string[] = [];
  while (!existsSync(near)) {
    missing.unshift(basename(near));
    near = dirname(near);
  }
  const real = realpathSync(near);
  const folder = join(real, ...missing);
  const chain: string[] = [];
  for (let path = real; ; path = dirname(path)) {
    chain.unshift(path);
    if (path === dirname(path)) break;
  }
  for (const [i, path] of chain.entries()) {
    const stats = statSync(path);
    const nearest = i === chain.length - 1;
    const isFolder = nearest && missing.length === 0;
    // The folder itself must be its user's; a folder above may also be root's, who can change anything anyway.
    if (stats.uid !== me && (isFolder || stats.uid !== 0)) {
      if (nearest) {
        throw new CannotOpen(
          folder,
          `it belongs to ${userCalled(stats.uid)}, not to ${userNameOf(me) ?? `user id ${me}`}; start it as that user`,
        );
      }
      throw new CannotOpen(
        folder,
        `the folder ${path} above it belongs to ${userCalled(stats.uid)}, who can change it`,
      );
    }
    const writing = othersWriting(stats, me, !isFolder);
    if (writing) {
      throw new CannotOpen(
        folder,
        isFolder ? `${writing} can write in it` : `${writing} can write in ${path}, above it`,
      );
    }
  }
  let path = real;
  for (const name of missing) {
    path = join(path, name);
    mkdirSync(path, { mode: 0o700 });
  }
  chmodSync(folder, 0o700);
  return folder;
}
