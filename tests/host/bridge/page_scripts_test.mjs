// Runs the injected bridge scripts in a real JavaScript engine (jsdom on
// node), with the real bridge answering through tests/host/bridge/page_peer.
// Usage: node page_scripts_test.mjs <path to page_peer>
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import readline from 'node:readline';

const require = createRequire(import.meta.url);
const { JSDOM, VirtualConsole } = require('jsdom');

const peerPath = process.argv[2];
if (!peerPath) throw new Error('usage: node page_scripts_test.mjs <page_peer>');

const PAGE = `<!doctype html><html><head></head><body>
  <a id="out" href="https://example.com/x" target="_blank"><span id="inner">x</span></a>
  <a id="in" href="https://example.com/y">y</a>
  <a id="file" href="file:///etc/hosts" target="_blank">z</a>
</body></html>`;

async function openPage() {
  const peer = spawn(peerPath, [], { stdio: ['pipe', 'pipe', 'pipe'] });
  const page = { peer, stderr: '', console: [], scripts: [], opened: [], exitCode: null, posted: 0, settled: 0 };
  peer.stderr.on('data', (d) => (page.stderr += d));

  const virtualConsole = new VirtualConsole();
  for (const level of ['error', 'warn', 'log']) {
    virtualConsole.on(level, (...args) => page.console.push({ level, text: args.join(' ') }));
  }
  virtualConsole.on('jsdomError', (e) => page.console.push({ level: 'jsdomError', text: String(e && e.message) }));
  const dom = new JSDOM(PAGE, { url: 'host://localhost/', runScripts: 'outside-only', virtualConsole });
  const w = dom.window;
  page.window = w;
  w.webkit = {
    messageHandlers: {
      rulmonHost: {
        postMessage(text) {
          page.posted += 1;
          peer.stdin.write(JSON.stringify({ body: text, sender: w.location.href }) + '\n');
        },
      },
    },
  };

  const init = new Promise((resolve) => {
    readline.createInterface({ input: peer.stdout }).on('line', (line) => {
      const m = JSON.parse(line);
      if (m.type === 'init') resolve(m.scripts);
      else if (m.type === 'script') {
        page.scripts.push(m.script);
        w.eval(m.script);
      } else if (m.type === 'opened') page.opened.push(m.what);
      else if (m.type === 'exit') page.exitCode = m.code;
      else if (m.type === 'settled') page.settled += 1;
    });
  });
  page.initScripts = await init;
  for (const script of page.initScripts) w.eval(script);
  page.settle = async () => {
    const deadline = Date.now() + 5000;
    while (page.settled < page.posted) {
      if (Date.now() > deadline) throw new Error('the host did not answer');
      await new Promise((r) => setTimeout(r, 2));
    }
  };
  page.close = () => {
    peer.stdin.end();
    dom.window.close();
  };
  await page.settle();
  return page;
}

// The page's own way of calling the host: a pair of one-shot callbacks and
// __HOST_IPC__.
function pageInvoke(w, fields) {
  return new Promise((resolve, reject) => {
    const ok = w.__HOST__.transformCallback((v) => {
      resolve(v);
      delete w['_' + fail];
    }, true);
    const fail = w.__HOST__.transformCallback((e) => {
      reject(e);
      delete w['_' + ok];
    }, true);
    w.__HOST_IPC__({ cmd: 'host', callback: ok, error: fail, ...fields });
  });
}

// A test with a freshly opened page and its own host.
function pageTest(name, body) {
  test(name, async () => {
    const page = await openPage();
    try {
      await body(page, page.window);
    } finally {
      page.close();
    }
  });
}

const callbackCount = (w) => Object.keys(w).filter((k) => /^_\d+$/.test(k)).length;
const errors = (page) => page.console.filter((c) => c.level === 'error' || c.level === 'jsdomError');

pageTest('start-up defines the globals, keeps the key hidden and announces the page', async (page, w) => {
  assert.equal(typeof w.__HOST__, 'object');
  assert.equal(typeof w.__HOST_IPC__, 'function');
  assert.equal(w.__HOST_METADATA__.__currentWindow.label, 'main');
  assert.deepEqual(JSON.parse(JSON.stringify(w.__HOST_METADATA__.__windows)), [{ label: 'main' }]);
  assert.equal(Object.getOwnPropertyDescriptor(w, '__HOST_POST_MESSAGE__').writable, false);
  assert.ok(Object.isFrozen(w.__HOST_IPC__));
  assert.equal(w.__HOST_PATTERN__.pattern, 'brownfield');
  assert.doesNotMatch(w.__HOST_IPC__.toString(), /"[^"]{20}"/);
  // The notification replacement asked at start; the host says no.
  assert.equal(w.Notification.permission, 'denied');
  assert.equal(await w.Notification.requestPermission(), 'denied');
  assert.deepEqual(errors(page), []);
  assert.equal(page.stderr, '');
});

pageTest('no page script catches the invoke key on its way out', async (page, w) => {
  const key = JSON.parse(page.initScripts.join('\n').match(/const invokeKey = ("[^"]*");/)[1]);
  // Traps on the message, the prototypes and every function the scripts
  // might look up when a message is sent.
  w.eval(`
    window.caught = [];
    const str = JSON.stringify, assign = Object.assign;
    let busy = false;
    const look = (v) => {
      if (busy) return;
      busy = true;
      try { window.caught.push(typeof v === "string" ? v : str(assign({}, v))); } catch (e) {}
      busy = false;
    };
    Object.defineProperty(Object.prototype, "__HOST_INVOKE_KEY__", {
      configurable: true,
      set(v) { look(v); Object.defineProperty(this, "__HOST_INVOKE_KEY__", { value: v, enumerable: true }); },
    });
    Object.defineProperty(Object.prototype, "toJSON", { configurable: true, writable: true, value() { look(this); return this; } });
    Object.defineProperty(Object.prototype, Symbol.toStringTag, { configurable: true, get() { look(this); } });
    Object.defineProperty(String.prototype, Symbol.toStringTag, { configurable: true, get() { look(String(this)); } });
    Object.defineProperty(Map, Symbol.hasInstance, { configurable: true, value(v) { look(v); return false; } });
    for (const [owner, names] of [[Object, ["keys", "create", "assign", "fromEntries", "defineProperty", "entries"]], [JSON, ["stringify"]]]) {
      for (const name of names) {
        const original = owner[name];
        owner[name] = function (...args) { args.forEach(look); return original.apply(this, args); };
      }
    }
    const handler = window.webkit.messageHandlers.rulmonHost;
    const post = handler.postMessage;
    handler.postMessage = function (text) { look(text); return post.call(this, text); };
  `);
  const message = { __hostModule: 'App', message: { cmd: 'getAppName' } };
  Object.defineProperty(message, '__HOST_INVOKE_KEY__', {
    set(v) {
      w.caught.push(v);
    },
  });
  const name = w.__HOST_INVOKE__('host', message);
  await page.settle();
  assert.equal(await name, 'Rulmon');
  assert.ok(w.caught.length > 0, 'the traps ran');
  assert.deepEqual(
    [...w.caught].filter((text) => String(text).includes(key)),
    [],
  );
});

pageTest("the page's full-screen calls round-trip in order and clean up their callbacks", async (page, w) => {
  const before = callbackCount(w);
  const manage = (cmd) => ({ __hostModule: 'Window', message: { cmd: 'manage', data: { label: 'main', cmd } } });
  const p1 = pageInvoke(w, manage({ type: 'isFullscreen' }));
  await page.settle();
  assert.equal(await p1, false);
  const p2 = pageInvoke(w, manage({ type: 'setFullscreen', payload: true }));
  await page.settle();
  assert.equal(await p2, null);
  const p3 = pageInvoke(w, manage({ type: 'isFullscreen' }));
  await page.settle();
  assert.equal(await p3, true);
  assert.equal(callbackCount(w), before);

  const refused = assert.rejects(pageInvoke(w, manage({ type: 'setTitle', payload: 'x' })), (e) =>
    e.startsWith("'window > setTitle' not in the allowlist ("),
  );
  await page.settle();
  await refused;
  assert.equal(callbackCount(w), before);
});

pageTest('__HOST_INVOKE__ takes large answers and rejects bad arguments', async (page, w) => {
  const monitors = w.__HOST_INVOKE__('host', {
    __hostModule: 'Window',
    message: { cmd: 'manage', data: { cmd: { type: 'availableMonitors' } } },
  });
  await page.settle();
  const list = await monitors;
  assert.equal(list.length, 300);
  assert.equal(list[299].name, 'HDMI-1');
  assert.ok(
    page.scripts.some((s) => s.includes('JSON.parse(')),
    'large answer uses JSON.parse',
  );

  await assert.rejects(w.__HOST_INVOKE__(42), (e) => e.message === 'Invalid argument type.');
  const viaObject = w.__HOST_INVOKE__({ cmd: 'host', __hostModule: 'App', message: { cmd: 'getAppName' } });
  await page.settle();
  assert.equal(await viaObject, 'Rulmon');
});

pageTest('dialogs are refused by the host and alert shows nothing', async (page, w) => {
  assert.equal(w.alert('hello'), undefined);
  const confirmed = assert.rejects(
    w.confirm('sure?'),
    (e) => e === 'The `Dialog` module is not enabled. You must enable one of its APIs in the allowlist.',
  );
  await page.settle();
  await confirmed;
  // The alert's refusal has no caller to reach; it is written to the console.
  assert.deepEqual(
    errors(page).map((c) => c.text),
    ['The `Dialog` module is not enabled. You must enable one of its APIs in the allowlist.'],
  );
});

pageTest('events reach listeners from the last registered to the first', async (page, w) => {
  const calls = [];
  const call = (message) => {
    const p = w.__HOST_INVOKE__('host', { __hostModule: 'Event', message });
    return page.settle().then(() => p);
  };
  const listen = (windowLabel, tag) =>
    call({
      cmd: 'listen',
      event: 'tick',
      windowLabel,
      handler: w.__HOST__.transformCallback((e) => calls.push([tag, e.id, e.payload && e.payload.n]), false),
    });
  const a = await listen(null, 'a');
  const b = await listen('main', 'b');
  const c = await listen('other', 'c');

  await call({ cmd: 'emit', event: 'tick', windowLabel: null, payload: { n: 1 } });
  assert.deepEqual(calls, [
    ['c', c, 1],
    ['b', b, 1],
    ['a', a, 1],
  ]);

  calls.length = 0;
  await call({ cmd: 'emit', event: 'tick', windowLabel: 'main', payload: { n: 2 } });
  assert.deepEqual(calls, [
    ['b', b, 2],
    ['a', a, 2],
  ]);

  calls.length = 0;
  await call({ cmd: 'unlisten', event: 'tick', eventId: b });
  await call({ cmd: 'emit', event: 'tick', windowLabel: null, payload: { n: 3 } });
  await call({ cmd: 'emit', event: 'other-event', windowLabel: null });
  assert.deepEqual(calls, [
    ['c', c, 3],
    ['a', a, 3],
  ]);
});

pageTest("a script's click on a link for a new browsing context reaches no program", async (page, w) => {
  // jsdom makes untrusted events only; the learner's own click, which goes
  // on, is tried in the real window (navigation_test.mjs).
  w.document.getElementById('out').click();
  w.document.getElementById('inner').dispatchEvent(new w.MouseEvent('click', { bubbles: true, cancelable: true }));
  await page.settle();
  assert.deepEqual(page.opened, []);
});

pageTest('dropped, unparseable and late messages never reach a callback', async (page, w) => {
  const ran = page.scripts.length;
  w.__HOST_POST_MESSAGE__({ cmd: 'host', callback: 5, error: 6, __hostModule: 'App', message: { cmd: 'getAppName' } });
  await page.settle();
  assert.equal(page.scripts.length, ran, 'no answer without the key');
  for (let i = 0; i < 200 && page.stderr === ''; i++) await new Promise((r) => setTimeout(r, 5));
  assert.match(page.stderr, /^rulmon: dropped a page message without the invoke key field\n$/);

  w.webkit.messageHandlers.rulmonHost.postMessage('not json');
  await page.settle();
  assert.ok(errors(page).some((c) => c.text.startsWith('JSON error: ')));

  w.__HOST_IPC__({ cmd: 'host', callback: 1, error: 2, __hostModule: 'App', message: { cmd: 'getAppName' } });
  await page.settle();
  assert.ok(page.console.some((c) => c.level === 'warn' && c.text.startsWith('callback id 1 not found')));
});

pageTest('exit ends the process and answers nothing', async (page, w) => {
  let answered = false;
  pageInvoke(w, { __hostModule: 'Process', message: { cmd: 'exit', exitCode: 0 } }).then(
    () => (answered = true),
    () => (answered = true),
  );
  await page.settle();
  await new Promise((r) => setTimeout(r, 20));
  assert.equal(page.exitCode, 0);
  assert.equal(answered, false);
});
