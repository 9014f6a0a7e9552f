// The real page in the real host against the local account service: sign in
// with the demo account, answer three questions of a test wrongly, and find
// them in the list of wrong questions.
//   node account_window.mjs DRIVER_PORT HOST_EXECUTABLE SCREENSHOT
import { readFileSync, writeFileSync } from 'node:fs';

import { startSession } from './webdriver.mjs';

const [port, binary, screenshot] = process.argv.slice(2);
const content = new URL('../../build/content/', import.meta.url);
const bank = JSON.parse(readFileSync(new URL('barcha-uz-lat.json', content), 'utf8'));
const stats = JSON.parse(readFileSync(new URL('data/qiyin-savollar.json', content), 'utf8'));
const config = JSON.parse(readFileSync(new URL('../../service/local/config.json', import.meta.url), 'utf8'));
const demo = config.demoAccounts.find((a) => a.confirmed);

const session = await startSession(port, binary);
const { run } = session;

/** Polls a page expression until it is truthy. */
const until = (what, script, ...args) => session.waitFor(script, what, { args, retryErrors: true });

const go = (path) =>
  run("history.pushState(null, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'));", path);
const clickButton = (text) =>
  until(
    `button "${text}"`,
    `const b = [...document.querySelectorAll('button')].find((e) => e.textContent.trim().startsWith(arguments[0]) && !e.disabled);
     if (!b) return false; b.click(); return true;`,
    text,
  );
const setField = (selector, value) =>
  run(
    `const el = document.querySelector(arguments[0]);
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, arguments[1]);
     el.dispatchEvent(new Event('input', { bubbles: true })); return true;`,
    selector,
    value,
  );

try {
  await until('the home screen', "return document.readyState === 'complete' && !!document.querySelector('h1')");
  await go('/auth');
  await until('the sign-in form', "return !!document.querySelector('#login-email')");
  await setField('#login-email', demo.email);
  await setField('#login-password', demo.password);
  await clickButton('Kirish');
  await until(
    'the signed-in home screen',
    "return location.pathname === '/' && document.body.textContent.includes(arguments[0])",
    demo.fullName,
  );

  await go('/qiyin-savollar');
  await clickButton('11–50');
  const records = stats.guruhlar[0].ids.slice(0, 3).map((gid) => bank.find((r) => r.task_info.global_id === gid));
  for (const [i, record] of records.entries()) {
    await until(`question ${i + 1}`, 'return document.body.textContent.includes(arguments[0])', `Savol ${i + 1} / 50`);
    const wrong = record.content.uz_lat.options.findIndex((o) => !o.is_correct);
    await run("document.querySelectorAll('button[data-look]')[arguments[0]].click(); return true;", wrong);
    await until('the wrong answer shown', 'return !!document.querySelector(\'[data-look="incorrect"]\')');
    await run("dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true })); return true;");
  }
  await clickButton('Yakunlash');
  await clickButton('Ha, yakunlash');
  await until('the results screen', "return document.body.textContent.includes('Test natijalari')");
  await clickButton('Bosh sahifaga qaytish');

  await go('/xatolarim');
  const texts = await until(
    'three cards in the wrong list',
    "const h = [...document.querySelectorAll('main h2')].map((e) => e.textContent); return h.length === 3 ? h : false;",
  );
  for (const record of records) {
    if (!texts.some((t) => t.includes(record.content.uz_lat.text)))
      throw new Error(`missing from the list: ${record.content.uz_lat.text}`);
  }
  // The list in both themes, for looking at (the first start is dark).
  for (const theme of ['dark', 'light']) {
    // The mark goes with the page, so the wait below sees only the reloaded one.
    await run(
      "window.__beforeReload = true; localStorage.setItem('vektaro_theme', arguments[0]); location.reload(); return true;",
      theme,
    );
    await until(
      `the list again in the ${theme} theme`,
      `return !window.__beforeReload && document.readyState === 'complete'
         && document.documentElement.classList.contains('dark') === (arguments[0] === 'dark')
         && document.querySelectorAll('main h2').length === 3
         && [...document.images].every((i) => i.complete)`,
      theme,
    );
    // Shot once the fonts are in and a frame with them has been painted.
    await session.runAsync(
      `const done = arguments[arguments.length - 1];
       document.fonts.ready.then(() => requestAnimationFrame(() => requestAnimationFrame(() => done(true))));`,
    );
    const file = screenshot.replace(/\.png$/, `-${theme}.png`);
    writeFileSync(file, await session.screenshot());
  }
  console.log('signed in, answered wrongly, found the questions in the list');
} finally {
  await session.close().catch(() => {});
}
