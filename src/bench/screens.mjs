// Figures of the page in the real window (not a test): the test build of the
// host driven through WebKitWebDriver on the display it is given.
//   - one tick of the topic test of the whole bank (topic "31"): from the
//     clock's timer firing until the page's work for that second is done,
//     layout included (the frame is then ready to draw);
//   - the saved state of that test, as an answer writes it (its question
//     list is stored once per run, beside it): its text made, and made and
//     written into local storage;
//   - an answer click until its reveal is laid out, in the same test (the
//     first change after the click; the state written after it is not waited for);
//   - a keystroke in the search box, bank loaded, until the results list is
//     laid out (the first result set, at the third letter, apart: until its
//     first cards are laid out, and until the whole list is);
//   - the main module's gzip size in dist/.
// Each figure is a median with its range; nothing is checked against a limit.
//   node src/bench/screens.mjs HOST_TEST_EXECUTABLE DIST_DIR [ROUNDS]
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { gzipSync } from 'node:zlib';
import { sleep, startSession } from '../../tests/host/webdriver.mjs';
import { startWholeBankTopic } from './wholeBankTopic.mjs';

const [binary, dist, roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg ?? 5);

const sorted = (xs) => [...xs].sort((a, b) => a - b);
function line(what, xs, unit = 'ms') {
  const s = sorted(xs);
  const f = (x) => x.toFixed(1).padStart(6);
  console.log(
    `  ${what.padEnd(40)} median ${f(s[s.length >> 1])} ${unit}, min ${f(s[0])} ${unit}, max ${f(s.at(-1))} ${unit} (${s.length})`,
  );
}

function mainModule() {
  const name = readdirSync(`${dist}/assets`).find((f) => /^index-.*\.js$/.test(f));
  const bytes = readFileSync(`${dist}/assets/${name}`);
  // As `gzip -c` makes it (level 6).
  console.log(
    `main module ${name}: ${(gzipSync(bytes, { level: 6 }).length / 1000).toFixed(1)} KB gzip (${(bytes.length / 1000).toFixed(0)} KB raw)`,
  );
}

const freePort = () =>
  new Promise((resolve) => {
    const server = createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });

// Installed in the page before a screen starts: marks each firing of a timer of
// half a second or more (the test clock) and, after every change of the page,
// notes when the work queued behind it is done, with layout forced.
const PROBE = `
  if (!window.__bench) {
    const bench = (window.__bench = { fired: [], settled: [], cards: [] });
    for (const name of ['setInterval', 'setTimeout']) {
      const original = window[name];
      window[name] = function (fn, delay, ...rest) {
        if (typeof fn !== 'function' || !(delay >= 500)) return original.call(window, fn, delay, ...rest);
        return original.call(window, function (...args) { bench.fired.push(performance.now()); return fn.apply(this, args); }, delay, ...rest);
      };
    }
    const channel = new MessageChannel();
    let pending = false;
    channel.port1.onmessage = () => {
      pending = false;
      document.body.getBoundingClientRect();
      bench.settled.push(performance.now());
      bench.cards.push(document.querySelectorAll('main ol > li').length);
    };
    new MutationObserver(() => {
      if (pending) return;
      pending = true;
      channel.port2.postMessage(0);
    }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  }`;

// The end of the page's work after an event at `start`: the last settling of a
// burst of changes that began after it (a change later than 300 ms is another burst).
const settledAfter = (start) => `
  const s = window.__bench.settled.filter((t) => t >= ${start});
  let end = null;
  for (const t of s) { if (end !== null && t - end > 300) break; end = t; }
  return end === null ? null : end - ${start};`;

// The first settling after `start` with result cards on the page: a result set is laid out, if not yet all of it.
const cardsSettledAfter = (start) => `
  const b = window.__bench;
  const i = b.settled.findIndex((t, i) => t >= ${start} && b.cards[i] > 0);
  return i < 0 ? null : b.settled[i] - ${start};`;

// The first settling after `start`: the change the event made first is laid out.
const firstSettledAfter = (start) => `
  const t = window.__bench.settled.find((t) => t >= ${start});
  return t === undefined ? null : t - ${start};`;

const driverPort = await freePort();
const driver = spawn('WebKitWebDriver', [`--port=${driverPort}`], { stdio: 'ignore' });
try {
  for (let i = 0; i < 100; i++) {
    if (await fetch(`http://127.0.0.1:${driverPort}/status`).then(() => true, () => false)) break;
    await sleep(100);
  }
  const session = await startSession(driverPort, binary);
  const until = (script, what, seconds = 30) => session.waitFor(script, what, { seconds, retryErrors: true });
  const go = (path) =>
    session.run('history.pushState(null, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate"));', path);

  await until("return document.querySelector('h1') !== null", 'the home screen');
  mainModule();
  // A test left running by an earlier run would open in place of the picker.
  await session.run('localStorage.clear(); location.reload();');
  await sleep(500);
  await until("return document.querySelector('h1') !== null", 'the home screen again');

  // The topic test of every question.
  await session.run(PROBE);
  await go('/mavzuli');
  await startWholeBankTopic(until);
  await until(
    "return document.querySelector('button[data-position=\"1275\"]') !== null && window.__bench.fired.length > 2",
    'the running test',
  );
  const ticks = [];
  for (let i = 0; ticks.length < rounds * 4 && i < rounds * 8; i++) {
    const fired = await session.run('return window.__bench.fired.length');
    await until(`return window.__bench.fired.length > ${fired}`, 'a tick', 5);
    await sleep(400);
    const ms = await session.run(`const f = window.__bench.fired.at(-1); ${settledAfter('f')}`);
    if (ms !== null) ticks.push(ms);
  }

  // The saved state of the running test, timed in one script so that no tick comes between.
  const state = await session.run(`
    const key = 'testState_mavzuli_31';
    const text = localStorage.getItem(key);
    const listText = localStorage.getItem('testQuestions_mavzuli_31');
    if (!text || !listText) return null;
    const state = JSON.parse(text);
    const time = (make) => {
      const xs = [];
      for (let i = 0; i < ${rounds * 4}; i++) {
        const start = performance.now();
        make(i);
        xs.push(performance.now() - start);
      }
      return xs;
    };
    const answered = (i) => ({
      ...state,
      currentQuestion: 1 + i,
      selectedAnswers: { ...state.selectedAnswers, [1 + i]: 1 },
      correctAnswers: { ...state.correctAnswers, [1 + i]: true },
      revealedQuestions: { ...state.revealedQuestions, [1 + i]: true },
    });
    const figures = {
      characters: text.length,
      listCharacters: listText.length,
      questions: JSON.parse(listText).questions.length,
      made: time((i) => JSON.stringify(answered(i))),
      write: time((i) => localStorage.setItem(key, JSON.stringify(answered(i)))),
    };
    localStorage.setItem(key, text);
    return figures;`);

  // Answer clicks: the first option of successive questions, each click a real one.
  const reveals = [];
  for (let i = 0; i < rounds * 2; i++) {
    await session.run(`document.querySelector('button[data-position="${i + 2}"]').click()`);
    await sleep(300);
    const option = await session.run(
      `const b = [...document.querySelectorAll('button[data-look="default"]')].find((b) => b.offsetParent !== null && !b.disabled);
       if (!b) return false;
       b.setAttribute('data-bench', 'option');
       window.__benchClick = 0;
       document.addEventListener('pointerdown', () => (window.__benchClick = performance.now()), { once: true, capture: true });
       document.addEventListener('mousedown', () => (window.__benchClick ||= performance.now()), { once: true, capture: true });
       return true;`,
    );
    if (!option) continue;
    await session.click('css selector', '[data-bench="option"]');
    await sleep(400);
    const ms = await session.run(`const start = window.__benchClick; if (!start) return null; ${firstSettledAfter('start')}`);
    if (ms !== null) reveals.push(ms);
    await session.run("document.querySelector('[data-bench]')?.removeAttribute('data-bench')");
  }

  // Search, once the bank of the current language is loaded.
  await go('/qidirish');
  await until("return document.querySelector('main input') !== null && !document.body.textContent.includes('yuklanmoqda')", 'the search screen');
  await until("return document.querySelector('[role=status]') === null || !document.querySelector('main input').disabled", 'the bank');
  const input = await session.find('css selector', 'main input');
  const first = [];
  const firstCards = [];
  const later = [];
  const word = 'harakat';
  for (let r = 0; r < rounds; r++) {
    await session.run(`const i = document.querySelector('main input');
      const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
      set.call(i, ''); i.dispatchEvent(new Event('input', { bubbles: true }));`);
    await sleep(500);
    for (let k = 0; k < word.length; k++) {
      await session.run(
        `window.__benchKey = 0; document.querySelector('main input').addEventListener('keydown', () => (window.__benchKey = performance.now()), { once: true, capture: true });`,
      );
      await session.command('POST', `/element/${input}/value`, { text: word[k] });
      await sleep(400);
      const ms = await session.run(`const start = window.__benchKey; if (!start) return null; ${settledAfter('start')}`);
      if (ms === null) continue;
      if (k === 2) {
        first.push(ms);
        const cards = await session.run(`const start = window.__benchKey; ${cardsSettledAfter('start')}`);
        if (cards !== null) firstCards.push(cards);
      }
      else if (k > 2) later.push(ms);
    }
  }
  await session.close();

  console.log(`topic test of the whole bank, search and answers in the window (${rounds} rounds):`);
  line('one tick of the test screen', ticks);
  if (state) {
    console.log(
      `  its saved state: ${state.characters} characters; its list of ${state.questions} questions, stored once: ${state.listCharacters} characters`,
    );
    line('  state of an answer made', state.made);
    line('  state of an answer made and written', state.write);
  }
  line('answer click to reveal laid out', reveals);
  line('search keystroke to results laid out', later);
  line('search: first result set, whole list', first);
  line('search: first result set, first cards', firstCards);
} finally {
  driver.kill();
}
