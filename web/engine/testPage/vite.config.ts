// Builds the engine's test page into build/engine-test, served under
// /engine-test/ by the browser tests; the data files come from the page build.
import { defineConfig, mergeConfig } from 'vite';
import { fileURLToPath } from 'node:url';
import base from '../../../vite.config';

const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));

export default mergeConfig(base, defineConfig({
  root: here('.'),
  base: '/engine-test/',
  publicDir: false,
  plugins: [],
  build: { outDir: here('../../../build/engine-test'), emptyOutDir: true },
}));
