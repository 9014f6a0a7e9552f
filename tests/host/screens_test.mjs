// Drives the test build of the host with the real page through WebKitWebDriver
// and visits screens in its own window: each shows its heading, the sign
// pictures come from the content table, and the profile's guard leads a
// signed-out learner to the sign-in screen.
//   node screens_test.mjs DRIVER_PORT HOST_EXECUTABLE ARTIFACTS_DIR
import { mkdirSync, writeFileSync } from 'node:fs';
import { check, startSession } from './webdriver.mjs';

const [port, binary, artifacts] = process.argv.slice(2);

const session = await startSession(port, binary);
const until = (script, what) => session.waitFor(script, what);

async function visit(path, heading) {
  // Navigate inside the page so the screen's module loads from the content table.
  await session.run('history.pushState(null, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate"));', path);
  await until(
    `const h = document.querySelector('h1'); return h && h.textContent === ${JSON.stringify(heading)} ? h.textContent : null`,
    `${path}: ${heading}`,
  );
}

async function screenshot(name) {
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(`${artifacts}/${name}.png`, await session.screenshot());
}

await until("return document.querySelector('h1') !== null", 'the home screen');

await visit('/belgilar', "Yo'l belgilari");
await until("return document.body.textContent.includes('269 ta belgi')", 'the sign catalogue');
const loaded = await until(
  `const imgs = [...document.querySelectorAll('main img')].filter((i) => i.getBoundingClientRect().top < innerHeight);
   return imgs.length > 0 && imgs.every((i) => i.complete) ? imgs.map((i) => i.naturalWidth) : null`,
  'the sign pictures',
);
check(
  loaded.every((w) => w > 0),
  'every visible sign picture decoded: ' + loaded.join(','),
);
await screenshot('screen_belgilar');

await visit('/avtodrom', 'Xatolik uchun jarima ballar');
await screenshot('screen_avtodrom');
await visit('/yodlash-kerak', 'Yodlash kerak');
await visit('/yodlash-kerak/tezlik', 'Tezlik chegaralari');
await screenshot('screen_yodlash_kerak_mavzu');

// Signed out, the profile's guard replaces it with the sign-in screen.
await visit('/profile', 'Rulmon');
check((await session.url()).endsWith('/auth'), 'the profile led to /auth');
check((await session.run("return document.getElementById('login-email') !== null")) === true, 'the sign-in form');
await screenshot('screen_auth');

await session.close();
console.log('screens session passed');
