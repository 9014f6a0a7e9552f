// The WebKitWebDriver client the window tests share: a session on a host
// executable, page scripts, waits, clicks and screenshots.

import { existsSync, readFileSync } from 'node:fs';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function check(ok, what) {
  if (!ok) throw new Error('check failed: ' + what);
}

/** Polls CONDITION (sync or async) until it gives a truthy value; gives that value. */
export async function waitUntil(condition, what, { seconds = 20 } = {}) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(20);
  }
}

/**
 * The report lines a test build of the host writes to standard error (here
 * the driver's log, which the host's output goes to): `since()` marks the
 * present end, `after(mark)` gives the lines written after a mark.
 */
export function hostReports(file) {
  const lines = () => (existsSync(file) ? readFileSync(file, 'utf8').split('\n') : []);
  return {
    since: () => Math.max(0, lines().length - 1),
    after: (mark) => lines().slice(mark, -1),
  };
}

/** An address as the test build's report lines show it: a long one cut, with its length. */
export const shownAddress = (address) =>
  address.length <= 200 ? address : `${address.slice(0, 200)}... (${address.length} characters)`;

/** Starts a session on the host BINARY through the driver on PORT. */
export async function startSession(port, binary) {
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

  const started = await call('POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: [] } } },
  });
  const id = started.sessionId;
  /** A command on this session; PATH is relative to the session. */
  const command = (method, path, body) => call(method, `/session/${id}${path}`, body);
  const run = (script, ...args) => command('POST', '/execute/sync', { script, args });

  const session = {
    id,
    capabilities: started.capabilities,
    command,
    run,
    runAsync: (script, ...args) => command('POST', '/execute/async', { script, args }),
    /**
     * Polls SCRIPT until it returns a truthy value; gives that value. With
     * `retryErrors` a failing script (a page in the middle of loading) counts
     * as not yet.
     */
    async waitFor(script, what, { seconds = 20, args = [], retryErrors = false } = {}) {
      for (let i = 0; i < seconds * 10; i++) {
        const value = await (retryErrors ? run(script, ...args).catch(() => null) : run(script, ...args));
        if (value) return value;
        await sleep(100);
      }
      throw new Error('timed out waiting for ' + what);
    },
    url: () => command('GET', '/url'),
    navigate: (url) => command('POST', '/url', { url }),
    /** The id of the first element found by the locator. */
    async find(using, value) {
      return Object.values(await command('POST', '/element', { using, value }))[0];
    },
    async click(using, value) {
      await command('POST', `/element/${await session.find(using, value)}/click`, {});
    },
    /** The window as PNG bytes. */
    screenshot: async () => Buffer.from(await command('GET', '/screenshot'), 'base64'),
    close: () => command('DELETE', ''),
  };
  return session;
}
