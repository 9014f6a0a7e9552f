import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { fileURLToPath } from 'node:url';
import { pageDefines, readBuildConfig } from './scripts/build-config.mjs';
import { pageAnalyticsTags } from './web/app/analytics.ts';

const config = readBuildConfig();
const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));

export default defineConfig({
  root: here('./web/app'),
  // Generated content (question bank, pictures, sign page) is copied as is.
  publicDir: here('./build/content'),
  base: '/',
  plugins: [
    react(),
    tailwindcss(),
    {
      // The entry page's fixed head names the configured site address.
      name: 'site-origin',
      transformIndexHtml: {
        order: 'pre',
        handler: (html) => html.replaceAll('%SITE_ORIGIN%', config.siteOrigin),
      },
    },
    {
      // The analytics loaders run inline in the entry page, after the root element;
      // their connection hints go into the head.
      name: 'page-analytics',
      transformIndexHtml: () => pageAnalyticsTags(config.analyticsMeasurementId),
    },
  ],
  define: pageDefines(config),
  build: {
    outDir: here('./dist'),
    emptyOutDir: true,
    target: 'es2022',
    reportCompressedSize: false,
  },
});
