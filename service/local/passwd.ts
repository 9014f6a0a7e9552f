// The system's users and groups, read from /etc/passwd and /etc/group.
import { readFileSync } from 'node:fs';

const lines = (file: string) =>
  readFileSync(file, 'utf8')
    .split('\n')
    .map((line) => line.split(':'));

const passwd = () => lines('/etc/passwd');

/** The fields of the system user's line in /etc/passwd, if there is one. */
export function passwdEntry(name: string): string[] | undefined {
  return passwd().find((fields) => fields[0] === name);
}

/** The name of the system user UID, if it has one. */
export function userNameOf(uid: number): string | undefined {
  return passwd().find((fields) => fields.length > 2 && Number(fields[2]) === uid)?.[0];
}

/** The name by which a line calls the system user UID. */
export function userCalled(uid: number): string {
  const name = userNameOf(uid);
  return name ? `user ${name}` : `user id ${uid}`;
}

export function userInfoOf(name: string): { uid: number; gid: number } {
  const f = passwdEntry(name);
  if (!f) throw new Error(`system user "${name}" not found; it comes with the postgresql package`);
  return { uid: Number(f[2]), gid: Number(f[3]) };
}

/**
 * The name of the group GID and its users (those it lists, and those whose
 * own group it is); without a group file every user is taken to be in it.
 */
export function groupOf(gid: number): { name: string; users: string[] | 'anyone' } {
  let group: string[] | undefined;
  try {
    group = lines('/etc/group').find((fields) => fields.length > 3 && Number(fields[2]) === gid);
  } catch {
    return { name: String(gid), users: 'anyone' };
  }
  const listed = group?.[3].split(',').filter(Boolean) ?? [];
  const own = passwd()
    .filter((fields) => fields.length > 3 && Number(fields[3]) === gid)
    .map((fields) => fields[0]);
  return { name: group?.[0] ?? String(gid), users: [...new Set([...listed, ...own])] };
}
