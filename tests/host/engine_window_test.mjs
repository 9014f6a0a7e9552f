// The engine forms in the real window, driven through WebKitWebDriver on the
// test build whose content is the engine's test page: a ticket answered to
// its results; a restart mid-test that resumes with the clock run on; and a
// kill (SIGKILL) a moment after an answer that keeps the answer. Prints how
// long an answer takes to reach the web view's storage on disk.
//   node engine_window_test.mjs DRIVER_PORT DRIVER_PID HOST_EXECUTABLE DATA_DIR ARTIFACTS
import { execFileSync } from 'node:child_process';
import { readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { check, sleep, startSession, waitUntil } from './webdriver.mjs';

const [port, driverPid, binary, dataDir, artifacts] = process.argv.slice(2);

// Pictures and fonts loaded and every finite animation ended: a steady screen to take.
const SETTLED = `return document.fonts.status === 'loaded'
  && [...document.images].every((image) => image.complete)
  && document.getAnimations().every((a) => a.playState !== 'running' || a.effect.getComputedTiming().iterations === Infinity)`;

async function open(query) {
  const session = await startSession(port, binary);
  const { run } = session;
  await session.navigate(`host://localhost/engine-test/?${query}`);
  const page = {
    id: session.id,
    run,
    waitFor: (script, what, seconds = 20) => session.waitFor(script, what, { seconds }),
    position: () =>
      run(
        "const p = [...document.querySelectorAll('main p')].find((e) => /^Savol /.test(e.textContent)); return p ? p.textContent : null",
      ),
    clock: async () => {
      const [m, s] = (await run("return document.querySelector('[data-testid=clock]').textContent"))
        .trim()
        .split(':')
        .map(Number);
      return m * 60 + s;
    },
    click: (selector) => session.click('css selector', selector),
    /** Answers the current position with its first option, by a real click. */
    answer: () => page.click('main button[data-look]'),
    next: () => page.click('footer button:last-child'),
    close: () => session.close(),
    screenshot: async (name) => {
      await page.waitFor(SETTLED, 'a steady screen');
      writeFileSync(join(artifacts, name), await session.screenshot());
    },
  };
  await page.waitFor("return document.querySelector('[data-testid=clock]') !== null", 'the test screen');
  return page;
}

// The host the driver started: the driver's child process.
function hostPid() {
  const out = execFileSync('ps', ['-o', 'pid=,comm=', '--ppid', driverPid], { encoding: 'utf8' });
  const line = out.split('\n').find((l) => l.trim() && !/WebKit/.test(l));
  return Number(line.trim().split(/\s+/)[0]);
}

/** Whether process PID has ended (gone, or a zombie its parent has not reaped yet). */
function ended(pid) {
  try {
    const stat = execFileSync('ps', ['-o', 'stat=', '-p', String(pid)], { encoding: 'utf8' }).trim();
    return stat === '' || stat.startsWith('Z');
  } catch {
    // ps fails when there is no such process.
    return true;
  }
}

// The web view's local-storage database files of the content origin.
function storageFiles() {
  const found = [];
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) walk(path);
      else if (/localstorage/i.test(path) && !/-(wal|shm|journal)$/.test(path)) found.push(path);
    }
  };
  walk(dataDir);
  return found;
}

/** The saved state under `key` as the database on disk holds it, or null. */
function storedOnDisk(key) {
  for (const file of storageFiles()) {
    try {
      const hex = execFileSync(
        'sqlite3',
        ['-readonly', file, `SELECT hex(value) FROM ItemTable WHERE key = '${key}'`],
        { encoding: 'utf8' },
      ).trim();
      if (hex) return JSON.parse(Buffer.from(hex, 'hex').toString('utf16le'));
    } catch {
      // Not a storage database, or busy: try the next one.
    }
  }
  return null;
}

// 1. A ticket answered to the end shows its results (screens taken in both themes).
for (const theme of ['dark', 'light']) {
  const page = await open(`form=variant&variant=5&theme=${theme}`);
  check((await page.position()) === 'Savol 1 / 20', 'starts at position 1');
  for (let p = 1; p <= 20; p++) {
    await page.answer();
    if (p === 3) await page.screenshot(`engine_test_${theme}.png`);
    if (p < 20) await page.next();
  }
  await page.waitFor(
    "return document.querySelector('h1') && document.querySelector('h1').textContent === 'Test natijalari'",
    'the results screen',
    5,
  );
  await page.screenshot(`engine_results_${theme}.png`);
  const text = await page.run('return document.body.innerText');
  check(text.includes('Variant 5') && text.includes("To'g'ri javoblar"), 'results of ticket 5');
  check(
    (await page.run("return localStorage.getItem('testState_variant_5')")) === null,
    'the finished run leaves no saved state',
  );
  await page.close();
  console.log('ticket run to its results: passed');
}

// 2. A restart mid-test resumes with the position, the answers and the clock run on.
{
  const page = await open('form=variant&variant=6');
  await page.answer();
  await page.next();
  await page.answer();
  await page.next();
  const before = await page.clock();
  const readAt = Date.now();
  const host = hostPid();
  await page.close();
  await waitUntil(() => ended(host), 'the host to end', { seconds: 10 });
  // Closed for at least 3 s, so a clock that stood still while closed would show it.
  await sleep(Math.max(0, readAt + 3000 - Date.now()));
  const again = await open('form=variant&variant=6');
  check((await again.position()) === 'Savol 3 / 20', 'resumes at position 3, not ' + (await again.position()));
  const looks = await again.run(
    "return [1, 2, 3].map((p) => document.querySelector(`[data-position='${p}']`).dataset.look)",
  );
  check(looks[0] !== 'open' && looks[1] !== 'open' && looks[2] === 'current', 'answers taken up: ' + looks);
  const after = await again.clock();
  // Both readings are whole seconds, each up to a second behind: hence the two seconds' slack.
  const away = Math.floor((Date.now() - readAt) / 1000);
  check(
    after <= before - 3 && after <= before - away + 2,
    `the clock ran on while closed (${before} s, then ${after} s, ${away} s later)`,
  );
  await again.close();
  console.log(`restart mid-test: resumed with ${after} s left of ${before} s: passed`);
}

// 3. The time an answer takes to reach the disk, and a kill right after an answer.
{
  const page = await open('form=variant&variant=7');
  const answered = (state, p) => state && state.selectedAnswers && state.selectedAnswers[p] !== undefined;
  const delays = [];
  for (let p = 1; p <= 5; p++) {
    await page.answer();
    const start = Date.now();
    while (!answered(storedOnDisk('testState_variant_7'), p) && Date.now() - start < 10_000) await sleep(20);
    delays.push(Date.now() - start);
    await page.next();
  }
  console.log(`an answer reached the disk after ${delays.join(', ')} ms`);

  await page.answer();
  // The kill follows as soon as the page has put the answer into its storage.
  await waitUntil(
    () =>
      page.run(
        "const s = JSON.parse(localStorage.getItem('testState_variant_7') || 'null'); return Boolean(s && s.selectedAnswers && s.selectedAnswers[6] !== undefined)",
      ),
    'the answer in the stored state',
    { seconds: 10 },
  );
  const pid = hostPid();
  process.kill(pid, 'SIGKILL');
  await waitUntil(() => ended(pid), 'the killed host to end', { seconds: 10 });
  // The driver keeps the session of the killed host until it is deleted.
  await page.close().catch(() => undefined);
  const again = await open('form=variant&variant=7');
  check((await again.position()) === 'Savol 6 / 20', 'resumes at position 6, not ' + (await again.position()));
  const look = await again.run("return document.querySelector(`[data-position='6']`).dataset.look");
  const selected = await again.run("return document.querySelectorAll('main button[data-look=correct]').length");
  check(selected === 1, `the answer given just before the kill is there (grid ${look})`);
  await again.close();
  console.log('kill after an answer: the answer was kept: passed');
}
