// Renders the entry page's first frames at build time: the page's own modules
// loaded through Vite's module runner into a stand-in document at the origin
// root, with empty local storage but for the language. Also builds the entry
// page's start scripts and picks the style rules its frames need.
import { JSDOM } from 'jsdom';
import { build, createServer } from 'vite';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import postcss from 'postcss';

const GLOBALS = ['window', 'document', 'localStorage', 'location', 'history', 'navigator', 'HTMLElement', 'Node'];

/** { frames: [{ language, markup }], sessionKey } for the entry page. */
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
    return { frames: module.renderStartFrames(), sessionKey: module.sessionKey };
  } finally {
    await server.close();
    for (const [name, descriptor] of saved) {
      if (descriptor) Object.defineProperty(globalThis, name, descriptor);
      else delete globalThis[name];
    }
    dom.window.close();
  }
}

const START_FRAME = fileURLToPath(new URL('../web/app/startFrame.ts', import.meta.url));

// One call of the page's start-frame module, bundled with the rules it imports
// into a script to inline: the rules are defined once, in the page's modules.
async function startScript(call) {
  const entry = '\0start-script';
  const built = await build({
    configFile: false,
    publicDir: false,
    logLevel: 'error',
    plugins: [
      {
        name: 'start-script',
        resolveId: (id) => (id === entry ? id : null),
        load: (id) => (id === entry ? `import * as start from ${JSON.stringify(START_FRAME)};\nstart.${call};` : null),
      },
    ],
    build: {
      write: false,
      minify: true,
      target: 'es2022',
      modulePreload: false,
      rollupOptions: { input: entry, output: { format: 'iife' } },
    },
  });
  const [output] = Array.isArray(built) ? built : [built];
  return output.output[0].code.trim();
}

/**
 * The entry page's start scripts: `head` applies the stored theme and zoom on
 * every path before anything is painted; `frame`, after the root element,
 * draws the home screen there at "/" unless a session is stored.
 */
export async function startScripts(sessionKey) {
  return {
    head: await startScript('applyStartDisplay()'),
    frame: await startScript(`drawStartFrame(${JSON.stringify(sessionKey)})`),
  };
}

// States an element may be in only once the learner acts on it: left out of a
// selector when asking whether its rule can apply to the first frame.
const ACTED_STATES =
  /::?(?:hover|focus-visible|focus-within|focus|active|visited|disabled|enabled|checked|indeterminate|placeholder-shown|autofill|invalid|valid|required|open|popover-open|target|before|after|placeholder|backdrop|marker|selection|file-selector-button|-webkit-[a-z-]+|-moz-[a-z-]+)(?![\w-])/g;

/**
 * The style sheet's rules that can apply to the first frames (in either
 * theme), in their order with their at-rules, for the entry page to carry
 * inline: the frame is drawn without waiting for the style sheet, which then
 * changes nothing on it.
 */
export function startFrameStyles(css, frames) {
  const dom = new JSDOM(
    `<!doctype html><html><head></head><body>${frames.map(({ markup }) => `<div id="root">${markup}</div>`).join('')}</body></html>`,
  );
  const document = dom.window.document;
  // The document's selector engine misreads escaped class names (such as
  // "[&_svg]:size-4"): every class is renamed to a plain one, in the
  // document and in each selector asked about.
  const plain = new Map([['dark', 'dark']]);
  for (const element of document.querySelectorAll('[class]')) {
    const names = element.getAttribute('class').split(/\s+/).filter(Boolean);
    for (const name of names) if (!plain.has(name)) plain.set(name, `c${plain.size}`);
    element.setAttribute('class', names.map((name) => plain.get(name)).join(' '));
  }
  const unescape = (name) =>
    name.replace(/\\(?:([0-9a-fA-F]{1,6}) ?|(.))/g, (_, hex, char) =>
      hex ? String.fromCodePoint(parseInt(hex, 16)) : char,
    );
  const renamed = (selector) =>
    selector.replace(
      /\.((?:\\(?:[0-9a-fA-F]{1,6} ?|.)|[\w-])+)/g,
      (_, name) => `.${plain.get(unescape(name)) ?? 'absent'}`,
    );
  const matches = (selector) => {
    for (const candidate of [renamed(selector), renamed(selector).replace(ACTED_STATES, '')]) {
      const query = candidate.trim() === '' || /[>+~]\s*$/.test(candidate) ? `${candidate}*` : candidate;
      try {
        if (document.querySelector(query)) return true;
        document.documentElement.classList.add('dark');
        const dark = document.querySelector(query) !== null;
        document.documentElement.classList.remove('dark');
        if (dark) return true;
      } catch {
        // A selector this document cannot read (such as :host) applies to nothing here.
      }
    }
    return false;
  };
  const sheet = postcss.parse(css);
  sheet.walkRules((rule) => {
    if (rule.parent?.type === 'atrule' && /keyframes$/i.test(rule.parent.name)) return;
    const kept = rule.selectors.filter(matches);
    if (kept.length === 0) rule.remove();
    else rule.selectors = kept;
  });
  // Theme values that no kept rule reads, directly or through another value, go.
  const read = new Set();
  const reads = (value) => [...value.matchAll(/var\((--[\w-]+)/g)].map((m) => m[1]);
  const themeValue = (decl) => decl.prop.startsWith('--') && decl.parent?.parent?.params === 'theme';
  sheet.walkDecls((decl) => {
    if (!themeValue(decl)) for (const name of reads(decl.value)) read.add(name);
  });
  for (let grown = true; grown;) {
    grown = false;
    sheet.walkDecls((decl) => {
      if (!themeValue(decl) || !read.has(decl.prop)) return;
      for (const name of reads(decl.value)) if (!read.has(name) && read.add(name)) grown = true;
    });
  }
  sheet.walkDecls((decl) => {
    if (themeValue(decl) && !read.has(decl.prop)) decl.remove();
  });
  // Blocks left empty go too; a bare layer statement keeps the layers' order.
  let emptied = true;
  while (emptied) {
    emptied = false;
    sheet.walkAtRules((atRule) => {
      if (atRule.nodes && atRule.nodes.length === 0) {
        atRule.remove();
        emptied = true;
      }
    });
  }
  dom.window.close();
  return sheet.toString();
}
