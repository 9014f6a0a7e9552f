// The window never leaves the program: links, scripts, frames, objects,
// refreshes and forms that would put another page in its place are refused,
// and only a web link the learner follows, or one for a new window that the
// learner clicks and the page lets go, goes to the system's opener.
// Driven through WebKitWebDriver on the fixture build, whose report lines
// (in HOST_LOG) say when the host has decided.
//   node navigation_test.mjs DRIVER_PORT HOST_EXECUTABLE OPENED_FILE HOST_LOG
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';

import { check, hostReports, shownAddress, startSession, waitUntil } from './webdriver.mjs';

const [port, binary, openedFile, hostLog] = process.argv.slice(2);

// A web server the window must never reach.
const reached = [];
const server = createServer((request, response) => {
  reached.push(request.url);
  response.end('<p>away</p>');
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const away = `http://127.0.0.1:${server.address().port}`;

const opened = () => (existsSync(openedFile) ? readFileSync(openedFile, 'utf8').split('\n').filter(Boolean) : []);
const reports = hostReports(hostLog);

// How a case sets off its navigation to `address` (arguments[0]); the
// elements it adds are marked for removal.
const add = (html) =>
  `document.body.insertAdjacentHTML('beforeend', ${JSON.stringify(html)}); const added = document.body.lastElementChild; added.classList.add('case');`;
const ways = {
  // The learner clicks a link.
  link: add('<a id="go">leave</a>') + ' added.href = arguments[0];',
  script: 'location.href = arguments[0];',
  timer: 'setTimeout(() => { location.href = arguments[0]; }, 50);',
  // A click sets off a script's navigation: WebKit counts it as the learner's.
  clickTimer:
    add('<button id="go">go</button>') +
    ' added.onclick = () => setTimeout(() => { location.href = arguments[0]; }, 50);',
  frame: add('<iframe></iframe>') + ' added.src = arguments[0];',
  clickFrame:
    add('<button id="go">go</button>') +
    " added.onclick = () => { const f = document.createElement('iframe'); f.className = 'case'; f.src = arguments[0]; document.body.append(f); };",
  object: add('<object></object>') + ' added.data = arguments[0];',
  embed: add('<embed>') + ' added.src = arguments[0];',
  refresh:
    "const m = document.createElement('meta'); m.className = 'case'; m.httpEquiv = 'refresh'; m.content = '0;url=' + arguments[0]; document.head.append(m);",
  form: add('<form method="post"></form>') + ' added.action = arguments[0]; added.submit();',
  scriptClick: add('<a></a>') + ' added.href = arguments[0]; added.click();',
  // Links for a new window, which the bridge hands on: the learner clicks one.
  blank: add('<a id="go" target="_blank">open</a>') + ' added.href = arguments[0];',
  blankScriptClick: add('<a target="_blank"></a>') + ' added.href = arguments[0]; added.click();',
  blankChildEvent:
    add('<a target="_blank"><span>open</span></a>') +
    " added.href = arguments[0]; added.firstChild.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));",
  blankCancelledByLink:
    add('<a id="go" target="_blank">open</a>') +
    ' added.href = arguments[0]; added.onclick = (e) => e.preventDefault();',
  // Cancelled by a listener of the page's that runs after the bridge's own on the window.
  blankCancelledByWindow:
    add('<a id="go" target="_blank">open</a>') +
    " added.href = arguments[0]; window.addEventListener('click', (e) => e.preventDefault(), { once: true });",
  // Cancelled by a listener the page adds to the window during the click: it runs after the bridge has decided.
  blankCancelledByWindowDuringTheClick:
    add('<a id="go" target="_blank">open</a>') +
    " added.href = arguments[0]; document.addEventListener('click', () => window.addEventListener('click', (e) => e.preventDefault(), { once: true }), { once: true });",
};

const session = await startSession(port, binary);
try {
  const ready = () =>
    session.waitFor("return document.getElementById('status').textContent === 'ready'", 'the fixture page', {
      seconds: 10,
      retryErrors: true,
    });
  await ready();
  await session.run("window.stayed = 'here'; return true;");

  const long = `${away}/long?q=${'a'.repeat(30_000)}`;
  const cases = [
    { how: 'link', address: `${away}/link`, opens: true },
    { how: 'link', address: 'https://example.com/rulmon', opens: true },
    { how: 'script', address: `${away}/script` },
    { how: 'timer', address: `${away}/timer` },
    { how: 'clickTimer', address: `${away}/click-timer` },
    { how: 'frame', address: `${away}/frame` },
    { how: 'clickFrame', address: `${away}/click-frame` },
    { how: 'object', address: `${away}/object` },
    { how: 'embed', address: `${away}/embed` },
    { how: 'refresh', address: `${away}/refresh` },
    { how: 'form', address: `${away}/form` },
    { how: 'scriptClick', address: `${away}/script-click` },
    // Too long to hand on; the check of it takes no deep recursion.
    { how: 'link', address: long },
    // The content server answers no other spelling of the origin.
    { how: 'script', address: 'host://LOCALHOST/profile' },
    { how: 'link', address: 'host://other/variant' },
    // Nor the root without its "/": the web view keeps that spelling, and
    // the bridge's scripts are not given to it.
    { how: 'script', address: 'host://localhost' },
    { how: 'link', address: 'host://localhost?x' },
    { how: 'script', address: 'host://localhost#/' },
    // A link for a new window goes on only on the learner's own click, one
    // the page has not cancelled, and only up to the same length. The cases
    // the bridge refuses leave no report of their own: the final count of
    // the opener's calls holds them.
    { how: 'blankScriptClick', address: `${away}/blank-script-click`, decision: null },
    { how: 'blankChildEvent', address: `${away}/blank-child-event`, decision: null },
    { how: 'blankCancelledByLink', address: `${away}/blank-cancelled-by-link`, decision: null },
    { how: 'blankCancelledByWindow', address: `${away}/blank-cancelled-by-window`, decision: null },
    {
      how: 'blankCancelledByWindowDuringTheClick',
      address: `${away}/blank-cancelled-during-the-click`,
      opens: true,
      decision: `opener: ${away}/blank-cancelled-during-the-click`,
    },
    { how: 'blank', address: long, decision: 'failed to open: the address is longer than 8192 bytes' },
    { how: 'blank', address: `${away}/blank`, opens: true, decision: `opener: ${away}/blank` },
    // The web view itself refuses a local file, before the host is asked.
    {
      how: 'script',
      address: 'file:///etc/hostname',
      decision: 'Not allowed to load local resource: file:///etc/hostname',
    },
  ];
  const start = reports.since();
  for (const { how, address, opens = false, decision } of cases) {
    const mark = reports.since();
    const before = opened().length;
    await session.run(`${ways[how]} return true;`, address);
    if (await session.run("return document.getElementById('go') !== null;")) await session.click('css selector', '#go');

    const shown = shownAddress(address);
    const decided = decision === undefined ? `navigation refused: ${shown}` : decision;
    if (decided !== null) {
      await waitUntil(
        () => reports.after(mark).some((line) => line.endsWith(decided)),
        `the host's decision on ${how} to ${shown.slice(0, 80)}`,
        { seconds: 10 },
      );
    }
    check(
      reports.after(mark).includes(`opener: ${shown}`) === opens,
      `${how} to ${shown.slice(0, 80)}: ${opens ? 'not' : ''} handed to the opener`,
    );
    if (opens) await waitUntil(() => opened().length > before, `the opener's call for ${address}`, { seconds: 10 });

    const state = await session.run(
      "document.querySelectorAll('.case').forEach((e) => e.remove()); return [location.href, window.stayed, typeof window.__HOST_IPC__];",
    );
    check(
      state[0] === 'host://localhost/' && state[1] === 'here' && state[2] === 'function',
      `${how} to ${shown} left the page with its bridge: ${state}`,
    );
  }

  const handedOn = cases.filter((c) => c.opens).map((c) => c.address);
  const openerLines = reports
    .after(start)
    .filter((line) => line.startsWith('opener: '))
    .map((line) => line.slice('opener: '.length));
  check(JSON.stringify(openerLines) === JSON.stringify(handedOn), `opener given ${JSON.stringify(openerLines)}`);
  check(JSON.stringify(opened()) === JSON.stringify(handedOn), `opener called with ${JSON.stringify(opened())}`);
  check(reached.length === 0, `the window requested ${reached.join(', ')}`);

  // The program's own addresses still load.
  await session.run("location.href = '/?again'; return true;");
  await ready();
  check((await session.url()) === 'host://localhost/?again', 'a page of the program loads');
  check(await session.run("return typeof window.__HOST_IPC__ === 'function';"), 'the page has its bridge');
  console.log('navigation stays in the program');
} finally {
  await session.close().catch(() => {});
  server.close();
}
