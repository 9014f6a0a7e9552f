// Tests that need the local service: the schema's rules and procedures, the
// HTTP front, and the page's account layer against it. The global set-up
// starts PostgreSQL and the service on free ports and stops them afterwards.
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
import { freePort } from './local/cluster.ts';
import { readLocalConfig } from './local/config.ts';
import { anonKey } from './local/jwt.ts';
import { pageDefines, readBuildConfig } from '../scripts/build-config.mjs';

const root = fileURLToPath(new URL('..', import.meta.url));
const port = Number(process.env.RULMON_TEST_SERVICE_PORT ?? (await freePort()));
process.env.RULMON_TEST_SERVICE_PORT = String(port);

export default defineConfig({
  root,
  plugins: [react()],
  // The page's account layer talks to this run's service; reports and analytics stay off.
  define: pageDefines({
    ...readBuildConfig(),
    backendUrl: `http://127.0.0.1:${port}`,
    backendAnonKey: anonKey(readLocalConfig().jwtSecret),
    errorReportDsn: '',
    analyticsMeasurementId: '',
  }),
  test: {
    environment: 'jsdom',
    include: [
      'service/**/*.test.ts',
      // Every page test that needs the service, in whichever folder (the root configuration leaves them out).
      'web/**/*.service.test.{ts,tsx}',
    ],
    setupFiles: ['./service/testSetup.ts'],
    globalSetup: ['./service/globalSetup.ts'],
    testTimeout: 20000,
    hookTimeout: 60000,
    fileParallelism: false,
  },
});
