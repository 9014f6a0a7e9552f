import { defineConfig } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

// Debian's Chromium; a browser is never downloaded.
export const chromiumArgs = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

/** A free loopback port other than the one the kept account service of `make run` listens on. */
function freePort(): string {
  const kept = String(
    (JSON.parse(readFileSync(new URL('./service/local/config.json', import.meta.url), 'utf8')) as { port: number })
      .port,
  );
  const probe =
    "const s = require('net').createServer().listen(0, '127.0.0.1', () => { console.log(s.address().port); s.close(); })";
  for (;;) {
    const port = execFileSync(process.execPath, ['-e', probe], { encoding: 'utf8' }).trim();
    if (port !== kept) return port;
  }
}

// The static server's port: PW_PORT, or one chosen here and handed on to the
// workers, which read this file again, through the environment.
process.env.PW_PORT ||= freePort();
const port = Number(process.env.PW_PORT);

export default defineConfig({
  testDir: './tests/browser',
  fullyParallel: true,
  workers: 4,
  retries: 0,
  reporter: [['list']],
  outputDir: './build/test-results',
  use: {
    baseURL: `http://127.0.0.1:${port}`,
    viewport: { width: 1280, height: 900 },
    launchOptions: { executablePath: '/usr/bin/chromium', args: chromiumArgs },
  },
  webServer: {
    command: `PORT=${port} node scripts/serve-dist.mjs`,
    url: `http://127.0.0.1:${port}/`,
    reuseExistingServer: false,
    timeout: 30_000,
  },
});
