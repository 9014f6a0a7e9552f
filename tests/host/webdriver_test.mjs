// Drives the fixture build of the host through WebKitWebDriver: the session
// attaches to the host's own window, reads the page served from the content
// table and ends by closing the window.
//   node webdriver_test.mjs DRIVER_PORT HOST_EXECUTABLE
import { check, startSession } from './webdriver.mjs';

const [port, binary] = process.argv.slice(2);

const session = await startSession(port, binary);
check(session.capabilities.browserName === 'Rulmon', 'browser name ' + session.capabilities.browserName);

await session.waitFor(
  "return document.getElementById('status').textContent === 'ready'",
  'the fixture page reports ready',
  {
    seconds: 10,
  },
);
check((await session.url()) === 'host://localhost/', 'the window shows the origin root');

const heading = await session.find('css selector', 'h1');
const text = await session.command('GET', `/element/${heading}/text`);
check(text.startsWith('Rulmon fixture'), 'heading text ' + text);

// A page of another origin in the same window gets none of the bridge's scripts.
for (const url of ['about:blank', 'data:text/html,<p>other</p>']) {
  await session.navigate(url);
  const globals = await session.run(
    'return [typeof window.__HOST_IPC__, typeof window.__HOST_INVOKE__, typeof window.__HOST_POST_MESSAGE__].join()',
  );
  check(globals === 'undefined,undefined,undefined', `bridge globals on ${url}: ${globals}`);
}

await session.close();
console.log('webdriver session passed');
