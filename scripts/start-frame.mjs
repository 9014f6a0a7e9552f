// Renders the entry page's first frames at build time: the page's own modules
// loaded through Vite's module runner into a stand-in document at the origin
// root, with empty local storage but for the language.
import { JSDOM } from 'jsdom';
import { createServer } from 'vite';
import react from '@vitejs/plugin-react';

const GLOBALS = ['window', 'document', 'localStorage', 'location', 'history', 'navigator', 'HTMLElement', 'Node'];

/** { frames: [{ language, markup }], script } for the entry page. */
export async function renderStartFrames(root, define) {
  const dom = new JSDOM('<!doctype html><html><head></head><body><div id="root"></div></body></html>', {
    url: 'https://host.localhost/',
  });
  const saved = GLOBALS.map((name) => [name, Object.getOwnPropertyDescriptor(globalThis, name)]);
  for (const name of GLOBALS)
    Object.defineProperty(globalThis, name, { value: dom.window[name], configurable: true, writable: true });
  const server = await createServer({
    configFile: false,
    root,
    define,
    plugins: [react()],
    logLevel: 'error',
    appType: 'custom',
    server: { middlewareMode: true, hmr: false, ws: false },
    optimizeDeps: { noDiscovery: true, include: [] },
  });
  try {
    const module = await server.ssrLoadModule('/prerender.tsx');
    return { frames: module.renderStartFrames(), script: module.startFrameScript };
  } finally {
    await server.close();
    for (const [name, descriptor] of saved) {
      if (descriptor) Object.defineProperty(globalThis, name, descriptor);
      else delete globalThis[name];
    }
    dom.window.close();
  }
}
