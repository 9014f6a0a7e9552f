// Drives the fixture build of the host through WebKitWebDriver: the session
// attaches to the host's own window, reads the page served from the content
// table and ends by closing the window.
//   node webdriver_test.mjs DRIVER_PORT HOST_EXECUTABLE
const [port, binary] = process.argv.slice(2);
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
check(session.capabilities.browserName === 'Rulmon', 'browser name ' + session.capabilities.browserName);

let status = '';
for (let i = 0; i < 100 && status !== 'ready'; i++) {
  status = await call('POST', `/session/${id}/execute/sync`, {
    script: "return document.getElementById('status').textContent", args: [],
  });
  if (status !== 'ready') await new Promise((r) => setTimeout(r, 100));
}
check(status === 'ready', 'the fixture page reports ready');
check((await call('GET', `/session/${id}/url`)) === 'host://localhost/', 'the window shows the origin root');

const heading = await call('POST', `/session/${id}/element`, { using: 'css selector', value: 'h1' });
const text = await call('GET', `/session/${id}/element/${Object.values(heading)[0]}/text`);
check(text.startsWith('Rulmon fixture'), 'heading text ' + text);

// A page of another origin in the same window gets none of the bridge's scripts.
for (const url of ['about:blank', 'data:text/html,<p>other</p>']) {
  await call('POST', `/session/${id}/url`, { url });
  const globals = await call('POST', `/session/${id}/execute/sync`, {
    script: 'return [typeof window.__HOST_IPC__, typeof window.__HOST_INVOKE__, typeof window.__HOST_POST_MESSAGE__].join()',
    args: [],
  });
  check(globals === 'undefined,undefined,undefined', `bridge globals on ${url}: ${globals}`);
}

await call('DELETE', `/session/${id}`);
console.log('webdriver session passed');
