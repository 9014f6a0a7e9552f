// Prints figures: how long Chromium takes to parse and index each single-language corpus
// (goal: at most 50 ms for a 2 MB file), and how long the content pipeline takes.
//   make bench-content    (needs the built page in dist/)
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumArgs } from '../playwright.config';

const FILES = ['barcha-uz-lat.json', 'barcha-uz-cyr.json', 'barcha-ru.json'];
const RUNS = 7;
const port = 4300 + Math.floor(Math.random() * 500);

async function browserFigures(): Promise<void> {
  const server = spawn('node', ['scripts/serve-dist.mjs'], {
    env: { ...process.env, PORT: String(port) },
    stdio: 'ignore',
  });
  try {
    await new Promise((r) => setTimeout(r, 800));
    const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: chromiumArgs });
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${port}/`);
    console.log(`Parse + index in Chromium (median of ${RUNS} runs):`);
    for (const file of FILES) {
      const ms = await page.evaluate(
        async ({ file, runs }) => {
          const text = await (await fetch(`/${file}?v=dev`)).text();
          const times: number[] = [];
          for (let i = 0; i < runs; i++) {
            const t0 = performance.now();
            const list = JSON.parse(text) as { task_info?: { global_id?: string } }[];
            const map = new Map<string, unknown>();
            for (const r of list) {
              const id = r?.task_info?.global_id;
              if (typeof id === 'string' && id !== '') map.set(id, r);
            }
            times.push(performance.now() - t0);
            if (map.size === 0) throw new Error(`${file}: no records`);
          }
          times.sort((a, b) => a - b);
          return times[Math.floor(times.length / 2)];
        },
        { file, runs: RUNS },
      );
      const mb = statSync(join('dist', file)).size / 1e6;
      console.log(`  ${file.padEnd(22)} ${mb.toFixed(2)} MB  ${ms.toFixed(1)} ms  (${(ms / mb).toFixed(1)} ms per MB)`);
    }
    await browser.close();
  } finally {
    server.kill();
  }
}

function timed(label: string, cmd: string, args: string[]): number {
  const t0 = performance.now();
  const r = spawnSync(cmd, args, { stdio: ['ignore', 'ignore', 'inherit'] });
  const s = (performance.now() - t0) / 1000;
  if (r.status !== 0) throw new Error(`${label} failed`);
  console.log(`  ${label.padEnd(34)} ${s.toFixed(1)} s`);
  return s;
}

function pipelineFigures(): void {
  const dir = mkdtempSync(join(tmpdir(), 'rulmon-bench-'));
  const sample = join(dir, 'sample');
  const out = join(dir, 'content');
  console.log('Content pipeline from scratch:');
  try {
    let total = 0;
    total += timed('sample bank + pictures', 'npx', ['tsx', 'content/sample/generate.ts', sample]);
    total += timed('sign page + root pictures', 'npx', ['tsx', 'content/buildSignPageAndPictures.ts', out]);
    total += timed('question files + size table', 'npx', [
      'tsx',
      'content/buildQuestionFiles.ts',
      '--bank',
      join(sample, 'bank.json'),
      '--images',
      join(sample, 'images'),
      '--out',
      out,
      '--sizes',
      join(dir, 'sizes.ts'),
    ]);
    total += timed('validation', 'npx', [
      'tsx',
      'content/validate.ts',
      '--bank',
      join(sample, 'bank.json'),
      '--dir',
      out,
    ]);
    console.log(`  ${'total'.padEnd(34)} ${total.toFixed(1)} s`);
    const du = spawnSync('du', ['-sb', out], { encoding: 'utf8' }).stdout.split('\t')[0];
    console.log(`  content size                       ${(Number(du) / 1e6).toFixed(1)} MB`);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

await browserFigures();
pipelineFigures();
