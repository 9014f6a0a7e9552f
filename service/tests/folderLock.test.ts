// @vitest-environment node
// One live start at a time for a data folder, however the folder is reached;
// a start that finds it held says who holds it, showing only plain numbers.
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { execFileSync, spawnSync } from 'node:child_process';
import {
  linkSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  realpathSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, describe, expect, it } from 'vitest';
import { holdFolder } from '../local/folderLock';
import { bindMounted, tsScript, withOwnMounts } from './tsScript';

const base = realpathSync(mkdtempSync(join(tmpdir(), 'rulmon-lock-')));
afterAll(() => rmSync(base, { recursive: true, force: true }));
let folders = 0;
const newFolder = () => {
  const folder = join(base, `folder-${++folders}`);
  mkdirSync(folder, { mode: 0o700 });
  return folder;
};

const run = (pid: number) => `the make run in process ${pid}`;
const atPort = (port: number) =>
  `, whose service is at port ${port}; run on that port (RULMON_SERVICE_PORT=${port} make run) or end that run first`;
const unnamed = { who: 'another run', where: '; end that run first' };
const answer = (pid: unknown, port: unknown) => JSON.stringify({ pid, port });

it.each([
  { holder: 'good values', said: answer(4321, 54321), who: run(4321), where: atPort(54321) },
  { holder: 'the highest port', said: answer(1, 65535), who: run(1), where: atPort(65535) },
  { holder: 'escape codes', said: answer('\u001b[2J7', '\u001b]0;x\u0007'), ...unnamed },
  { holder: 'shell text', said: answer('1; rm -rf ~', '1; rm -rf ~'), ...unnamed },
  { holder: 'zero', said: answer(0, 0), ...unnamed },
  { holder: 'a port too high', said: answer(4321, 65536), who: run(4321), where: unnamed.where },
  { holder: 'fractions', said: answer(1.5, 1.5), ...unnamed },
  { holder: 'negative numbers', said: answer(-1, -1), ...unnamed },
  { holder: 'huge numbers', said: answer(1e21, 1e21), ...unnamed },
  { holder: 'null', said: 'null', ...unnamed },
  { holder: 'no JSON', said: '\u001b[31mhello', ...unnamed },
  { holder: 'nothing yet', said: '', ...unnamed },
])('a holder whose lock says $holder is named as such', async ({ said, who, where }) => {
  const folder = newFolder();
  const held = await holdFolder(folder, 1234);
  try {
    writeFileSync(join(folder, 'lock'), said);
    await expect(holdFolder(folder)).rejects.toHaveProperty(
      'message',
      `the account data in ${folder} is in use by ${who}${where}`,
    );
  } finally {
    await held.release();
  }
});

it('is free again once released, and no longer names its last holder', async () => {
  const folder = newFolder();
  await (await holdFolder(folder, 1111)).release();
  expect(readFileSync(join(folder, 'lock'), 'utf8')).toBe('');
  const again = await holdFolder(folder, 2222);
  expect(readFileSync(join(folder, 'lock'), 'utf8')).toBe(answer(process.pid, 2222));
  await again.release();
});

it('a holder is named whatever a longer text left in the file before', async () => {
  const folder = newFolder();
  writeFileSync(join(folder, 'lock'), answer(99999999, 1).padEnd(300, ' left over'));
  const held = await holdFolder(folder, 4242);
  try {
    await expect(holdFolder(folder)).rejects.toHaveProperty(
      'message',
      `the account data in ${folder} is in use by ${run(process.pid)}${atPort(4242)}`,
    );
  } finally {
    await held.release();
  }
});

// What may be found under the lock's name instead of a plain file of the folder's user.
it.each([
  { found: 'a FIFO', what: 'a FIFO', put: (lock: string) => execFileSync('mkfifo', [lock]) },
  { found: 'a folder', what: 'a folder', put: (lock: string) => mkdirSync(lock) },
  { found: 'a link to a file', what: 'a link', put: (lock: string, other: string) => symlinkSync(other, lock) },
  {
    found: 'a second name of another file',
    what: 'a file with 2 names',
    put: (lock: string, other: string) => linkSync(other, lock),
  },
])('$found under the name is left as it is, in one line, and nothing is written to it', async ({ what, put }) => {
  const folder = newFolder();
  const lock = join(folder, 'lock');
  const other = join(base, `notes-${folders}`);
  writeFileSync(other, 'my notes\n');
  put(lock, other);
  // Twice: a refusal holds nothing, and neither waits on what it found.
  for (const _ of [1, 2]) {
    await expect(holdFolder(folder, 1234)).rejects.toHaveProperty(
      'message',
      `the account data in ${folder} could not be locked: ${lock} is ${what}, not a plain file of its own; it was left as it is`,
    );
  }
  expect(readFileSync(other, 'utf8')).toBe('my notes\n');
});

it('is not held by whoever listens on a name outside the folder', async () => {
  // Any user can listen in the abstract socket namespace, as an older lock did.
  const folder = newFolder();
  const tag = createHash('sha256').update(folder).digest('hex').slice(0, 32);
  const impostor = createServer((socket) => socket.end(answer(1, 4444)));
  await new Promise<void>((resolve) => impostor.listen(`\0rulmon-account-service-${tag}`, resolve));
  try {
    await (await holdFolder(folder)).release();
  } finally {
    impostor.close();
  }
});

const root = fileURLToPath(new URL('../..', import.meta.url));
const lockModule = new URL('../local/folderLock.ts', import.meta.url).href;
const isRoot = process.getuid?.() === 0;

/** Runs holdFolder on PATH in another process, started through the command PREFIX; answers what it says. */
function holdElsewhere(prefix: string[], path: string) {
  const script = `const { holdFolder } = await import(${JSON.stringify(lockModule)});
    await holdFolder(${JSON.stringify(path)}).then(() => console.log('held'), (err) => console.log(err.message));`;
  const command = [...prefix, process.execPath, ...tsScript(script)];
  const child = spawn(command[0], command.slice(1), { cwd: root, stdio: ['ignore', 'pipe', 'inherit'] });
  let out = '';
  child.stdout.on('data', (chunk) => (out += chunk));
  return new Promise<string>((resolve) => child.on('close', () => resolve(out.trim())));
}

// Each way gives the path the other process takes and the command it is started through.
interface Way {
  way: string;
  reach(folder: string, other: string): { path: string; prefix: string[] };
}
const ways: Way[] = [
  {
    way: 'through a link',
    reach: (folder: string, other: string) => {
      symlinkSync(folder, other);
      return { path: other, prefix: [] };
    },
  },
];
// Ways that only root may take.
const rootsWays: Way[] = [
  {
    way: 'from another network namespace',
    reach: (folder: string) => ({ path: folder, prefix: ['unshare', '--net'] }),
  },
  {
    way: 'through a bind mount',
    reach: (folder: string, other: string) => {
      mkdirSync(other);
      return { path: other, prefix: bindMounted(folder, other, []) };
    },
  },
];

const reachingTheHeldFolder = async ({ reach }: Way) => {
  const folder = newFolder();
  const { path, prefix } = reach(folder, join(base, `other-${folders}`));
  const held = await holdFolder(folder, 5678);
  try {
    expect(await holdElsewhere(prefix, path)).toBe(
      `the account data in ${path} is in use by ${run(process.pid)}${atPort(5678)}`,
    );
  } finally {
    await held.release();
  }
  expect(await holdElsewhere(prefix, path)).toBe('held');
};
const reachingName = 'a start reaching the held folder $way is refused and told who holds it';
it.each(ways)(reachingName, reachingTheHeldFolder);

describe.runIf(isRoot)('under root', () => {
  it.each(rootsWays)(reachingName, reachingTheHeldFolder);

  it('a start that cannot write its holder into a full disk lets go of the lock, and says what it could not write', () => {
    // A disk of its own, filled, in a mount namespace of its own: two starts in turn.
    const disk = join(base, `disk-${++folders}`);
    mkdirSync(disk);
    const script = `const { holdFolder } = await import(${JSON.stringify(lockModule)});
      for (const _ of [1, 2]) await holdFolder(process.argv[1], 1234).then(() => console.log('held'), (err) => console.log(err.message));`;
    const fill =
      'mount -t tmpfs -o size=16k tmpfs "$1" && mkdir -m 700 "$1/f" && : > "$1/f/lock" && (cat /dev/zero > "$1/fill" 2>/dev/null; true)';
    const [command, ...args] = withOwnMounts(fill, [disk], [process.execPath, ...tsScript(script), join(disk, 'f')]);
    const ran = spawnSync(command, args, { cwd: root, encoding: 'utf8' });
    const folder = join(disk, 'f');
    const line = `the account data in ${folder} could not be locked: writing ${join(folder, 'lock')} failed: ENOSPC: no space left on device, write`;
    expect(ran.stdout.trim().split('\n')).toEqual([line, line]);
  });
});
