// Drives the test build of the host with the real page through WebKitWebDriver
// and visits screens in its own window: each shows its heading, the sign
// pictures come from the content table, and the profile's guard leads a
// signed-out learner to the sign-in screen.
//   node screens_test.mjs DRIVER_PORT HOST_EXECUTABLE ARTIFACTS_DIR
import { mkdirSync, writeFileSync } from 'node:fs';

const [port, binary, artifacts] = process.argv.slice(2);
const base = `http://127.0.0.1:${port}`;

async function call(method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = await response.json();
  if (!response.ok) throw new Error(`${method} ${path}: ${JSON.stringify(json)}`);
  return json.value;
}

function check(ok, what) {
  if (!ok) throw new Error('check failed: ' + what);
}

const session = await call('POST', '/session', {
  capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: [] } } },
});
const id = session.sessionId;
const run = (script, args = []) => call('POST', `/session/${id}/execute/sync`, { script, args });

/** Polls SCRIPT until it returns a truthy value; gives that value. */
async function until(script, what, seconds = 20) {
  for (let i = 0; i < seconds * 10; i++) {
    const value = await run(script);
    if (value) return value;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('timed out waiting for ' + what);
}

async function visit(path, heading) {
  // Navigate inside the page so the screen's module loads from the content table.
  await run('history.pushState(null, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate"));', [path]);
  await until(`const h = document.querySelector('h1'); return h && h.textContent === ${JSON.stringify(heading)} ? h.textContent : null`, `${path}: ${heading}`);
}

async function screenshot(name) {
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(`${artifacts}/${name}.png`, Buffer.from(await call('GET', `/session/${id}/screenshot`), 'base64'));
}

await until("return document.querySelector('h1') !== null", 'the home screen');

await visit('/belgilar', "Yo'l belgilari");
await until("return document.body.textContent.includes('269 ta belgi')", 'the sign catalogue');
const loaded = await until(
  `const imgs = [...document.querySelectorAll('main img')].filter((i) => i.getBoundingClientRect().top < innerHeight);
   return imgs.length > 0 && imgs.every((i) => i.complete) ? imgs.map((i) => i.naturalWidth) : null`,
  'the sign pictures',
);
check(loaded.every((w) => w > 0), 'every visible sign picture decoded: ' + loaded.join(','));
await screenshot('screen_belgilar');

await visit('/avtodrom', 'Xatolik uchun jarima ballar');
await screenshot('screen_avtodrom');
await visit('/yodlash-kerak', 'Yodlash kerak');
await visit('/yodlash-kerak/tezlik', 'Tezlik chegaralari');
await screenshot('screen_yodlash_kerak_mavzu');

// Signed out, the profile's guard replaces it with the sign-in screen.
await visit('/profile', 'Rulmon');
check((await call('GET', `/session/${id}/url`)).endsWith('/auth'), 'the profile led to /auth');
check((await run("return document.getElementById('login-email') !== null")) === true, 'the sign-in form');
await screenshot('screen_auth');

await call('DELETE', `/session/${id}`);
console.log('screens session passed');
