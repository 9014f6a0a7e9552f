import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { readBuildConfig } from './scripts/build-config.mjs';

const config = readBuildConfig();

export default defineConfig({
  plugins: [react()],
  define: {
    __BACKEND_URL__: JSON.stringify(config.backendUrl),
    __BACKEND_ANON_KEY__: JSON.stringify(config.backendAnonKey),
    __SITE_ORIGIN__: JSON.stringify(config.siteOrigin),
    __ERROR_REPORT_DSN__: JSON.stringify(config.errorReportDsn),
    __ANALYTICS_ID__: JSON.stringify(config.analyticsMeasurementId),
    __APPLICATION_ID__: JSON.stringify(config.applicationId),
  },
  test: {
    environment: 'jsdom',
    include: ['web/**/*.test.{ts,tsx}', 'content/**/*.test.{ts,mts}'],
    setupFiles: ['./web/test-setup.ts'],
  },
});
