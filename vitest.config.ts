import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { pageDefines, readBuildConfig } from './scripts/build-config.mjs';

const config = readBuildConfig();

export default defineConfig({
  plugins: [react()],
  define: pageDefines(config),
  test: {
    environment: 'jsdom',
    include: ['web/**/*.test.{ts,tsx}', 'content/**/*.test.{ts,mts}', 'scripts/**/*.test.ts'],
    setupFiles: ['./web/testSetup.ts'],
  },
});
