// @vitest-environment node
// A start that finds its data folder held says who holds it. Any local
// process may answer in the holder's name, so only plain numbers are shown.
import { mkdtempSync, realpathSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, expect, it } from 'vitest';
import { holdFolder, lockName } from '../local/folderLock';

const folder = realpathSync(mkdtempSync(join(tmpdir(), 'rulmon-lock-')));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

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
])('a holder answering $holder is named as such', async ({ said, who, where }) => {
  const holder = createServer((socket) => socket.end(said));
  await new Promise<void>((resolve) => holder.listen(lockName(folder), resolve));
  try {
    await expect(holdFolder(folder)).rejects.toHaveProperty(
      'message',
      `the account data in ${folder} is in use by ${who}${where}`,
    );
  } finally {
    holder.close();
  }
});
