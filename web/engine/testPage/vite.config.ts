// Builds the engine's test page under build/engine-window/engine-test, served
// at /engine-test/: by the browser tests beside the page build, and by a test
// build of the host whose content is build/engine-window, the ticket data
// and pictures copied beside it. Never part of the shipped page.
import { defineConfig, mergeConfig } from 'vite';
import { cpSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import base from '../../../vite.config.ts';

const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));

export default mergeConfig(
  base,
  defineConfig({
    root: here('.'),
    base: '/engine-test/',
    publicDir: false,
    plugins: [
      {
        // The host's content needs an entry page at its root; every path falls back to it.
        name: 'ticket-data',
        closeBundle: () => {
          const window = here('../../../build/engine-window/');
          for (const folder of ['data', 'images'])
            cpSync(here(`../../../build/content/${folder}`), `${window}${folder}`, { recursive: true });
          cpSync(`${window}engine-test/index.html`, `${window}index.html`);
        },
      },
    ],
    build: { outDir: here('../../../build/engine-window/engine-test'), emptyOutDir: true },
  }),
);
