import { configDefaults, defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { pageDefines, readBuildConfig } from './scripts/build-config.mjs';

const config = readBuildConfig();

// The page's and the scripts' unit tests. The content tests have their own run
// (content/vitest.config.ts), and the tests that need the local account service
// run under service/vitest.config.ts, which starts it.
export default defineConfig({
  plugins: [react()],
  define: pageDefines(config),
  test: {
    environment: 'jsdom',
    include: ['web/**/*.test.{ts,tsx}', 'scripts/**/*.test.ts'],
    exclude: [...configDefaults.exclude, '**/*.service.test.{ts,tsx}'],
    setupFiles: ['./web/testSetup.ts'],
  },
});
