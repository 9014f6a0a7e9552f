// The window never leaves the program: page scripts and links that would put
// another page in its place are refused, and web addresses among them go to
// the system's opener. Driven through WebKitWebDriver on the fixture build.
//   node navigation_test.mjs DRIVER_PORT HOST_EXECUTABLE OPENED_FILE
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';

import { check, sleep, startSession } from './webdriver.mjs';

const [port, binary, openedFile] = process.argv.slice(2);

// A web server the window must never reach.
const reached = [];
const server = createServer((request, response) => {
  reached.push(request.url);
  response.end('<p>away</p>');
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const away = `http://127.0.0.1:${server.address().port}/away`;

const opened = () => (existsSync(openedFile) ? readFileSync(openedFile, 'utf8').split('\n').filter(Boolean) : []);

const session = await startSession(port, binary);
try {
  const ready = () =>
    session.waitFor("return document.getElementById('status').textContent === 'ready'", 'the fixture page', {
      seconds: 10,
      retryErrors: true,
    });
  await ready();
  await session.run("window.stayed = 'here'; return true;");

  const cases = [
    { how: 'script', address: away, opens: true },
    { how: 'link', address: 'https://example.com/rulmon', opens: true },
    { how: 'script', address: 'host://other/', opens: false },
    { how: 'link', address: 'host://other/variant', opens: false },
    { how: 'script', address: 'file:///etc/hostname', opens: false },
  ];
  for (const { how, address, opens } of cases) {
    const before = opened().length;
    if (how === 'script') {
      await session.run('location.href = arguments[0]; return true;', address);
    } else {
      await session.run(
        "const a = document.createElement('a'); a.id = 'leave'; a.href = arguments[0]; a.textContent = 'leave'; document.body.append(a); return true;",
        address,
      );
      await session.click('css selector', '#leave');
    }
    // Wait for the opener when one is due, else long enough for a load to have begun.
    for (let i = 0; i < 50 && opens && opened().length === before; i++) await sleep(100);
    await sleep(opens ? 300 : 1500);
    const state = await session.run(
      "document.getElementById('leave')?.remove(); return [location.href, window.stayed];",
    );
    check(state[0] === 'host://localhost/' && state[1] === 'here', `${how} to ${address} left the page: ${state}`);
    const added = opened().slice(before);
    check(
      JSON.stringify(added) === JSON.stringify(opens ? [address] : []),
      `${how} to ${address}: opener given ${JSON.stringify(added)}`,
    );
  }
  check(reached.length === 0, `the window requested ${reached.join(', ')}`);

  // The program's own addresses still load.
  await session.run("location.href = '/?again'; return true;");
  await ready();
  check((await session.url()) === 'host://localhost/?again', 'a page of the program loads');
  console.log('navigation stays in the program');
} finally {
  await session.close().catch(() => {});
  server.close();
}
