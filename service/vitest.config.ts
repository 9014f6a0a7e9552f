// Tests that need the local service: the schema's rules and procedures, the
// HTTP front, and the page's account layer against it. The global set-up
// starts PostgreSQL and the service on free ports and stops them afterwards.
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
import { freePort } from './local/cluster';
import { readLocalConfig } from './local/config';
import { anonKey } from './local/jwt';

const root = fileURLToPath(new URL('..', import.meta.url));
const port = Number(process.env.RULMON_TEST_SERVICE_PORT ?? (await freePort()));
process.env.RULMON_TEST_SERVICE_PORT = String(port);

export default defineConfig({
  root,
  plugins: [react()],
  define: {
    __BACKEND_URL__: JSON.stringify(`http://127.0.0.1:${port}`),
    __BACKEND_ANON_KEY__: JSON.stringify(anonKey(readLocalConfig().jwtSecret)),
    __SITE_ORIGIN__: JSON.stringify('https://rulmon.uz'),
    __ERROR_REPORT_DSN__: JSON.stringify(''),
    __ANALYTICS_ID__: JSON.stringify(''),
    __APPLICATION_ID__: JSON.stringify('uz.rulmon.app'),
  },
  test: {
    environment: 'jsdom',
    include: ['service/**/*.test.ts', 'web/account/**/*.service.test.{ts,tsx}'],
    setupFiles: ['./service/test-setup.ts'],
    globalSetup: ['./service/global-setup.ts'],
    testTimeout: 20000,
    hookTimeout: 60000,
    fileParallelism: false,
  },
});
