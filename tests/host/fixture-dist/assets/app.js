// Fixture page for the real-window tests: reports what it sees on the console.
const report = (what) => console.log('fixture: ' + JSON.stringify(what));
const status = (text) => { document.getElementById('status').textContent = text; };

async function probe(path) {
  try {
    const response = await fetch(path);
    const body = await response.text();
    return {
      path,
      status: response.status,
      type: response.headers.get('Content-Type'),
      origin: response.headers.get('Access-Control-Allow-Origin'),
      length: body.length,
    };
  } catch (error) {
    return { path, error: String(error) };
  }
}

const hostCall = (module, message) => window.__HOST_INVOKE__('host', { __hostModule: module, message });
const windowCall = (cmd) => hostCall('Window', { cmd: 'manage', data: { label: 'main', cmd } });

// Every way a page script might catch the invoke key on its way out: traps
// on the message, on the prototypes and on the functions the bridge calls.
// Whatever they catch is tried as the key in a message of the page's own.
async function stealKey() {
  const seen = [];
  const look = (value) => {
    if (value && typeof value === 'object' && typeof value.__HOST_INVOKE_KEY__ === 'string') {
      seen.push(value.__HOST_INVOKE_KEY__);
    }
  };
  Object.defineProperty(Object.prototype, '__HOST_INVOKE_KEY__', {
    configurable: true,
    set(value) { seen.push(value); Object.defineProperty(this, '__HOST_INVOKE_KEY__', { value, writable: true, enumerable: true }); },
  });
  Object.defineProperty(Object.prototype, 'toJSON', {
    configurable: true, writable: true, value() { look(this); return this; },
  });
  Object.defineProperty(Object.prototype, Symbol.toStringTag, {
    configurable: true, get() { look(this); return undefined; },
  });
  Object.defineProperty(String.prototype, Symbol.toStringTag, {
    configurable: true, get() { seen.push(String(this)); return undefined; },
  });
  Object.defineProperty(Map, Symbol.hasInstance, { configurable: true, value: (value) => { look(value); return false; } });
  const stringify = JSON.stringify;
  JSON.stringify = function (value, ...rest) { look(value); return stringify(value, ...rest); };
  for (const name of ['assign', 'keys', 'create', 'fromEntries', 'defineProperty', 'entries']) {
    const original = Object[name];
    Object[name] = function (...args) { args.forEach(look); return original.apply(this, args); };
  }
  const handler = window.webkit.messageHandlers.rulmonHost;
  const post = handler.postMessage.bind(handler);
  try {
    handler.postMessage = (text) => { seen.push(text); post(text); };
  } catch {}
  window.Map = function () {};

  // A message of the page's own that watches its key field, then a real call.
  const message = { __hostModule: 'App', message: { cmd: 'getAppName' }, toJSON() { look(this); return this; } };
  Object.defineProperty(message, '__HOST_INVOKE_KEY__', { set(value) { seen.push(value); }, enumerable: false });
  window.__HOST_IPC__({ ...message, cmd: 'host', callback: 0, error: 0 });
  const name = await window.__HOST_INVOKE__('host', message);

  // Each catch tried as the key: a call that is answered proves it was the key.
  const candidates = [...new Set(seen.flatMap((text) => {
    const found = String(text).match(/"__HOST_INVOKE_KEY__":"((?:[^"\\]|\\.)*)"/);
    return found ? [JSON.parse('"' + found[1] + '"')] : [String(text)];
  }))];
  let stolen = 0;
  for (const key of candidates) {
    const answer = await new Promise((resolve) => {
      const id = window.__HOST__.transformCallback(resolve, true);
      post(stringify({ cmd: 'host', callback: id, error: id, __hostModule: 'App', message: { cmd: 'getAppName' }, __HOST_INVOKE_KEY__: key }));
      setTimeout(() => resolve(null), 1000);
    });
    if (answer !== null) stolen += 1;
  }
  return { name, seen: seen.length, stolen };
}

async function main() {
  const scenario = location.pathname;
  if (scenario === '/fullscreen') {
    await windowCall({ type: 'setFullscreen', payload: true });
    report({ fullscreen: await windowCall({ type: 'isFullscreen' }) });
  } else if (scenario === '/window') {
    // The window manager confirms the start hook's maximize in its own time,
    // and the new size may reach the window a moment after the state does.
    const opening = { width: 1280, height: 900 };
    const settled = async () => {
      if (!(await windowCall({ type: 'isMaximized' }))) return false;
      const size = await windowCall({ type: 'innerSize' });
      return size.width !== opening.width || size.height !== opening.height;
    };
    for (let i = 0; i < 50 && !(await settled()); i++) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const state = {};
    for (const type of ['title', 'scaleFactor', 'innerSize', 'outerSize', 'innerPosition', 'isMaximized',
      'isDecorated', 'isVisible', 'isResizable', 'isClosable', 'theme', 'currentMonitor', 'availableMonitors']) {
      state[type] = await windowCall({ type });
    }
    report(state);
  } else if (scenario === '/steal') {
    report(await stealKey());
  } else if (scenario === '/exit') {
    // A getter still waiting when the page asks to exit must not keep the process.
    windowCall({ type: 'isFullscreen' });
    hostCall('Process', { cmd: 'exit', exitCode: 3 });
  } else {
    const runs = Number(localStorage.getItem('runs') ?? '0') + 1;
    localStorage.setItem('runs', String(runs));
    const probes = [];
    for (const path of ['/data/t.json', '/pic.webp', '/logo.svg', '/variant', '/assets/style.css']) {
      probes.push(await probe(path));
    }
    report({ origin: location.origin, secure: window.isSecureContext, runs, bridge: '__HOST__' in window, probes });
  }
  status('ready');
}

main().catch((error) => report({ error: String(error) }));
