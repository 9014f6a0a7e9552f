// Figures of the web view's local storage on disk (not a test): the test
// build of the host driven through WebKitWebDriver on the display it is
// given, with a data folder of its own.
//   - the topic test of the whole bank (topic "31") opened and left alone:
//     how much the local-storage files (the SQLite database with its -wal and
//     -shm beside it) grow in that time;
//   - then answers at a learner's pace, one answer and Next every
//     SECONDS_PER_ANSWER: how much the files grow (the web view merges
//     writes that come close together, so answers clicked back to back
//     would show less than a learner's run leaves on disk);
//   - then the program closed and started again: the test must come back with
//     every answer and with its clock run on while it was closed (the one
//     thing checked; the sizes are only printed).
//   node src/bench/storage.mjs HOST_TEST_EXECUTABLE [SECONDS_LEFT_ALONE] [ANSWERS] [SECONDS_PER_ANSWER]
import { spawn } from 'node:child_process';
import { mkdirSync, readdirSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:net';
import { join, relative, resolve } from 'node:path';
import { check, sleep, startSession } from '../../tests/host/webdriver.mjs';
import { startWholeBankTopic } from './wholeBankTopic.mjs';

// A learner reads the reveal and moves on: an answer and Next every this many seconds.
const SECONDS_PER_ANSWER = 2;

const [binary, secondsArg, answersArg, paceArg] = process.argv.slice(2);
const aloneSeconds = Number(secondsArg ?? 60);
const answers = Number(answersArg ?? 20);
const secondsPerAnswer = Number(paceArg ?? SECONDS_PER_ANSWER);
// Fresh each time, so that only this program's writes are in it.
const dataHome = resolve(process.env.XDG_DATA_HOME ?? 'build', 'storage-bench');
rmSync(dataHome, { recursive: true, force: true });
mkdirSync(dataHome, { recursive: true });

/** The web view's local-storage files under the data folder, with their sizes in bytes. */
function storageFiles() {
  const found = [];
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const path = join(dir, name);
      const stat = statSync(path, { throwIfNoEntry: false });
      if (!stat) continue;
      if (stat.isDirectory()) walk(path);
      else if (/localstorage/i.test(relative(dataHome, path))) found.push({ path, bytes: stat.size });
    }
  };
  walk(dataHome);
  return found;
}
const storageBytes = () => storageFiles().reduce((sum, f) => sum + f.bytes, 0);
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

const freePort = () =>
  new Promise((done) => {
    const server = createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });

const driverPort = await freePort();
const driver = spawn('WebKitWebDriver', [`--port=${driverPort}`], {
  stdio: 'ignore',
  env: { ...process.env, XDG_DATA_HOME: dataHome },
});

async function openProgram() {
  const session = await startSession(driverPort, binary);
  const until = (script, what, seconds = 30) => session.waitFor(script, what, { seconds, retryErrors: true });
  await until("return document.querySelector('h1') !== null", 'the home screen');
  return { session, until };
}

// The topic screen; with a test of it left open it opens that test itself.
const toTopics = (session) =>
  session.run('history.pushState(null, "", "/mavzuli"); dispatchEvent(new PopStateEvent("popstate"));');
const RUNNING = "return document.querySelector('button[data-position=\"1275\"]') !== null";
const clock = async (session) => {
  const [m, s] = (await session.run("return document.querySelector('[data-testid=clock]').textContent"))
    .trim()
    .split(':')
    .map(Number);
  return m * 60 + s;
};

try {
  for (let i = 0; i < 100; i++) {
    if (await fetch(`http://127.0.0.1:${driverPort}/status`).then(() => true, () => false)) break;
    await sleep(100);
  }

  // 1. The test opened and left alone.
  let { session, until } = await openProgram();
  await toTopics(session);
  await startWholeBankTopic(until);
  await until(RUNNING, 'the running test', 60);
  // The first writes of the run are done before the measured time begins.
  await sleep(3000);
  const opened = storageBytes();
  await sleep(aloneSeconds * 1000);
  const alone = storageBytes();

  // 2. Answers: the first option of positions 1 to ANSWERS, each followed by Next but the last,
  // each begun on its own beat of the pace whatever the clicks took.
  // The sizes are read every BLOCK answers too, on the next beat: an answer costs more as the test
  // holds more of them.
  const BLOCK = 20;
  const blocks = [alone];
  const answersStart = Date.now();
  for (let p = 1; p <= answers; p++) {
    await sleep(answersStart + (p - 1) * secondsPerAnswer * 1000 - Date.now());
    if (p > 1 && (p - 1) % BLOCK === 0) blocks.push(storageBytes());
    await until(
      `return [...document.querySelectorAll('main p')].some((e) => e.textContent === 'Savol ${p} / 1275')`,
      `position ${p}`,
      10,
    );
    await session.click('css selector', 'main button[data-look]');
    await until("return document.querySelector('main button[data-look=correct]') !== null", `the answer at ${p}`, 10);
    if (p < answers) await session.click('css selector', 'footer button:last-child');
  }
  // Let the web view's storage take the last writes.
  await sleep(3000);
  // Most of what answers add is in the -wal file, which the web view folds back into the database when it closes.
  const answeredFiles = storageFiles();
  const answered = storageBytes();
  blocks.push(answered);
  const shownBefore = await clock(session);
  const closedAt = Date.now();
  await session.close();

  // 3. Started again after a few seconds, the test comes back by itself.
  await sleep(4000);
  ({ session, until } = await openProgram());
  const restarted = storageBytes();
  await toTopics(session);
  await until(RUNNING, 'the resumed test', 60);
  const shownAfter = await clock(session);
  const away = Math.floor((Date.now() - closedAt) / 1000);
  const resumed = await session.run(`
    const looks = [...document.querySelectorAll('[data-position]')];
    const kept = looks.filter((b) => b.dataset.look === 'right' || b.dataset.look === 'wrong').map((b) => Number(b.dataset.position));
    const current = looks.find((b) => b.dataset.look === 'current');
    if (current && document.querySelector('main button[data-look=correct]')) kept.push(Number(current.dataset.position));
    return kept.sort((a, b) => a - b);`);
  await session.close();

  console.log(`local storage of the topic test of the whole bank in the window (${dataHome}):`);
  for (const f of storageFiles()) console.log(`  ${relative(dataHome, f.path).padEnd(60)} ${mb(f.bytes).padStart(10)}`);
  console.log(`  files once the test was open                ${mb(opened).padStart(10)}`);
  console.log(`  grown while left alone ${String(aloneSeconds).padStart(3)} s              ${mb(alone - opened).padStart(10)}`);
  console.log(
    `  grown by ${String(answers).padStart(2)} answers, one every ${secondsPerAnswer} s        ${mb(answered - alone).padStart(10)}`,
  );
  console.log(`  per answer                                  ${`${((answered - alone) / answers / 1e3).toFixed(1)} KB`.padStart(10)}`);
  if (blocks.length > 2) {
    for (let b = 1; b < blocks.length; b++) {
      const first = (b - 1) * BLOCK + 1;
      const last = Math.min(b * BLOCK, answers);
      const each = (blocks[b] - blocks[b - 1]) / (last - first + 1) / 1e3;
      console.log(`    answers ${`${first}-${last}`.padEnd(9)} each                ${`${each.toFixed(1)} KB`.padStart(10)}`);
    }
  }
  console.log('  after the answers:');
  for (const f of answeredFiles) console.log(`    ${relative(dataHome, f.path).padEnd(58)} ${mb(f.bytes).padStart(10)}`);
  console.log(`  files at the next start                     ${mb(restarted).padStart(10)}`);
  console.log(`  resumed: ${resumed.length} answers kept, clock ${shownBefore} s, then ${shownAfter} s after ${away} s away`);
  const expected = Array.from({ length: answers }, (_, i) => i + 1);
  check(JSON.stringify(resumed) === JSON.stringify(expected), `the resumed test holds answers 1 to ${answers}: ${resumed}`);
  // Both readings are whole seconds, each up to a second behind: hence the two seconds' slack.
  check(
    shownAfter < shownBefore && shownAfter <= shownBefore - away + 2,
    `the clock ran on while closed (${shownBefore} s, then ${shownAfter} s, ${away} s later)`,
  );
} finally {
  driver.kill();
}
