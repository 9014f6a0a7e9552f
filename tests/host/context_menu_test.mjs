// The web view's context menu offers only what works in the program:
// copying, and editing in a text field; none of the browser's new-window,
// download, save or history items, and no menu where nothing is left.
// Right clicks come from the X server (xdotool) on the fixture build's
// window; its report lines (in HOST_LOG) say what each menu offered.
//   node context_menu_test.mjs DRIVER_PORT HOST_EXECUTABLE HOST_LOG
import { execFileSync } from 'node:child_process';
import { basename } from 'node:path';

import { check, hostReports, startSession, waitUntil } from './webdriver.mjs';

const [port, binary, hostLog] = process.argv.slice(2);
const reports = hostReports(hostLog);
const xdotool = (...args) => {
  try {
    return execFileSync('xdotool', args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
  } catch {
    return ''; // a search that finds nothing fails
  }
};
// The menu is a visible window of the program's own, named after it.
const menuShown = () => xdotool('search', '--onlyvisible', '--name', `^${basename(binary)}$`) !== '';

const session = await startSession(port, binary);
try {
  await session.waitFor("return document.getElementById('status').textContent === 'ready'", 'the fixture page', {
    seconds: 10,
    retryErrors: true,
  });
  const window = await waitUntil(() => xdotool('search', '--onlyvisible', '--name', '^Rulmon$'), 'the window');

  // Each case covers the whole page with one element and selects what it says.
  const cases = [
    { under: '<a href="https://example.com/help">help</a>', offered: 'copy-link' },
    { under: '<img src="/pic.webp" alt="">', offered: 'copy-image' },
    { under: '<p>selected words</p>', select: true, offered: 'copy' },
    { under: '<textarea>words</textarea>', offered: 'cut, copy, paste, delete, select-all' },
    { under: '<div></div>', offered: 'none' },
    { under: '<p>words not selected</p>', offered: 'none' },
  ];
  for (const { under, select = false, offered } of cases) {
    await session.run(
      `document.getElementById('cover')?.remove();
       const cover = document.createElement('div');
       cover.id = 'cover';
       cover.style.cssText = 'position: fixed; inset: 0; z-index: 9; background: #fff';
       cover.innerHTML = arguments[0];
       const part = cover.firstElementChild;
       part.style.cssText = 'display: block; width: 100%; height: 100%; margin: 0; box-sizing: border-box';
       document.body.append(cover);
       getSelection().removeAllRanges();
       if (arguments[1]) getSelection().selectAllChildren(part);
       return true;`,
      under,
      select,
    );
    const mark = reports.since();
    xdotool('mousemove', '--window', window, '400', '300', 'click', '3');
    const line = await waitUntil(
      () => reports.after(mark).find((l) => l.startsWith('context menu: ')),
      `the context menu over ${under}`,
      { seconds: 10 },
    );
    check(line === `context menu: ${offered}`, `over ${under}: ${line}`);
    if (offered !== 'none') {
      await waitUntil(menuShown, `the menu over ${under}`, { seconds: 10 });
      xdotool('key', 'Escape');
      await waitUntil(() => !menuShown(), `the menu over ${under} to close`, { seconds: 10 });
    }
    check(!menuShown(), `a menu shows over ${under}`);
  }
  console.log('the context menu offers only what works');
} finally {
  await session.close().catch(() => {});
}
