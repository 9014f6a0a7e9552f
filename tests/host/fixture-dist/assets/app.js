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

async function main() {
  const scenario = location.pathname;
  if (scenario === '/fullscreen') {
    await windowCall({ type: 'setFullscreen', payload: true });
    report({ fullscreen: await windowCall({ type: 'isFullscreen' }) });
  } else if (scenario === '/window') {
    // The window manager confirms the start hook's maximize in its own time.
    for (let i = 0; i < 50 && !(await windowCall({ type: 'isMaximized' })); i++) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const state = {};
    for (const type of ['title', 'scaleFactor', 'innerSize', 'outerSize', 'innerPosition', 'isMaximized',
      'isDecorated', 'isVisible', 'isResizable', 'isClosable', 'theme', 'currentMonitor', 'availableMonitors']) {
      state[type] = await windowCall({ type });
    }
    report(state);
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
