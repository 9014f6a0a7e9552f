import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { fileURLToPath } from 'node:url';
import { readBuildConfig } from './scripts/build-config.mjs';
import { pageAnalyticsScript } from './web/account/analytics';

const config = readBuildConfig();
const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));

export default defineConfig({
  root: here('./web/shell'),
  // Generated content (question bank, pictures, sign page) is copied as is.
  publicDir: here('./build/content'),
  base: '/',
  plugins: [
    react(),
    tailwindcss(),
    {
      // The analytics loaders run inline in the entry page, after the root element.
      name: 'page-analytics',
      transformIndexHtml() {
        const script = pageAnalyticsScript(config.analyticsMeasurementId);
        return script ? [{ tag: 'script', children: script, injectTo: 'body' }] : [];
      },
    },
  ],
  define: {
    __BACKEND_URL__: JSON.stringify(config.backendUrl),
    __BACKEND_ANON_KEY__: JSON.stringify(config.backendAnonKey),
    __SITE_ORIGIN__: JSON.stringify(config.siteOrigin),
    __ERROR_REPORT_DSN__: JSON.stringify(config.errorReportDsn),
    __ANALYTICS_ID__: JSON.stringify(config.analyticsMeasurementId),
    __APPLICATION_ID__: JSON.stringify(config.applicationId),
  },
  build: {
    outDir: here('./dist'),
    emptyOutDir: true,
    target: 'es2022',
    reportCompressedSize: false,
  },
});
