// The review card and the picture viewer in Chromium, on a small page built
// from the real components and the built question bank.
import { type Page } from '@playwright/test';
import { test, expect } from './backend';
import { axeFindings } from './axe';
import { readFile } from 'node:fs/promises';
import { extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { pageDefines, readBuildConfig } from '../../scripts/build-config.mjs';

const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));
const out = here('../../build/fixtures/review/');
const content = here('../../build/content/');
const origin = 'http://review.fixture';
// With a picture and an explanation; five answers; no picture (explanation not wanted).
const ids = ['t_1_q_1', 't_1_q_2', 't_1_q_5'];

test.describe.configure({ mode: 'serial' });

test.beforeAll(async () => {
  await build({
    configFile: false,
    logLevel: 'error',
    root: here('./fixtures/review'),
    base: '/',
    plugins: [
      react(),
      tailwindcss(),
      {
        // The page runs signed in without a service: the account layer is stood in for.
        name: 'fixture-account',
        enforce: 'pre',
        resolveId(source) {
          return /\/account\/(AuthProvider|backendClient)$/.test(source) ? here('./fixtures/review/signedIn.ts') : null;
        },
      },
    ],
    define: pageDefines(readBuildConfig()),
    build: { outDir: out, emptyOutDir: true, reportCompressedSize: false },
  });
});

const types: Record<string, string> = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.json': 'application/json',
  '.webp': 'image/webp',
};

/** Serves the fixture page and the built content; pictures wait while `held` is set. */
async function open(page: Page, theme: 'light' | 'dark', hold?: Promise<void>) {
  await page.route(`${origin}/**`, async (route) => {
    const path = new URL(route.request().url()).pathname;
    const file =
      path === '/' ? join(out, 'index.html') : path.startsWith('/assets/') ? join(out, path) : join(content, path);
    if (path.startsWith('/images/') && hold) await hold;
    try {
      await route.fulfill({
        body: await readFile(file),
        contentType: types[extname(file)] ?? 'application/octet-stream',
      });
    } catch {
      await route.fulfill({ status: 404 });
    }
  });
  await page.goto(`${origin}/?theme=${theme}&ids=${ids.join(',')}`);
  await expect(page.getByRole('heading', { level: 2 })).toHaveCount(3);
}

const box = async (page: Page, selector: ReturnType<Page['locator']>) => (await selector.boundingBox())!;

test('wide window: picture at the left in 46 % of the card, its box reserved before it loads', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 900 });
  let release!: () => void;
  await open(page, 'light', new Promise<void>((r) => (release = r)));
  const first = page.locator('.rounded-lg').first();
  const picture = first.getByRole('button', { name: /Avtodromdagi/ });
  const img = picture.locator('img');
  const list = first.getByRole('list');

  // u1uz.webp is 1183 by 720: the reserved box keeps that shape within 224 pixels.
  const before = await box(page, img);
  expect(before.height).toBeCloseTo(224, 0);
  const pictureBox = await box(page, picture.locator('..'));
  const listBox = await box(page, list);
  const inner = listBox.x + listBox.width - pictureBox.x;
  expect(pictureBox.width / inner).toBeCloseTo(0.46, 2);
  expect(listBox.x).toBeGreaterThan(pictureBox.x + pictureBox.width);
  expect(Math.abs(listBox.y - pictureBox.y)).toBeLessThan(2);

  release();
  await expect.poll(() => img.evaluate((el: HTMLImageElement) => el.complete && el.naturalWidth)).toBeGreaterThan(0);
  expect((await box(page, img)).height).toBeCloseTo(before.height, 0);
  // Five answers, one marked; the third card has no picture and no explanation.
  await expect(page.getByRole('list').nth(1).getByRole('listitem')).toHaveCount(5);
  await expect(page.getByRole('img', { name: "To'g'ri javob" })).toHaveCount(3);
  await expect(page.locator('details')).toHaveCount(2);
});

test('narrow window: picture above the answers, at most 208 pixels high', async ({ page }) => {
  await page.setViewportSize({ width: 480, height: 900 });
  await open(page, 'light');
  const first = page.locator('.rounded-lg').first();
  const img = first.getByRole('button', { name: /Avtodromdagi/ }).locator('img');
  const imgBox = await box(page, img);
  expect(imgBox.height).toBeLessThanOrEqual(208.5);
  expect((await box(page, first.getByRole('list'))).y).toBeGreaterThan(imgBox.y + imgBox.height);
});

for (const theme of ['light', 'dark'] as const) {
  test(`cards and the viewer in the ${theme} theme`, async ({ page }) => {
    await page.setViewportSize({ width: 1280, height: 900 });
    await open(page, theme);
    await page.getByText('Izoh').first().click();
    await expect(page.getByText(/o'rta xatolik/)).toBeVisible();
    const unsave = page.getByRole('button', { name: 'Saqlanganlardan olib tashlash' });
    const save = page.getByRole('button', { name: 'Savolni saqlash' });
    await expect(unsave).toHaveAttribute('aria-pressed', 'true');
    await expect(save).toHaveAttribute('title', 'Saqlash');
    await page.screenshot({ path: `build/screens/review-card-${theme}.png`, fullPage: true });
    expect(await axeFindings(page)).toEqual([]);

    await page.getByRole('button', { name: /Avtodromdagi/ }).click();
    const big = page.getByRole('img', { name: 'Kattalashtirilgan rasm' });
    await expect(big).toBeVisible();
    expect((await box(page, big)).height).toBeLessThanOrEqual(900 * 0.9 + 0.5);
    expect(await page.evaluate(() => getComputedStyle(document.body).overflow)).toBe('hidden');
    await page.screenshot({ path: `build/screens/review-viewer-${theme}.png` });
    expect(await axeFindings(page)).toEqual([]);

    await big.click();
    await expect(big).toBeVisible();
    await page.keyboard.press('Escape');
    await expect(big).toBeHidden();
    expect(await page.evaluate(() => getComputedStyle(document.body).overflow)).not.toBe('hidden');

    await page.getByRole('button', { name: /Avtodromdagi/ }).click();
    await page.getByRole('button', { name: 'Rasmni yopish' }).focus();
    await page.keyboard.press('Enter');
    await expect(big).toBeHidden();

    // The second button turns saved once its toggle is answered, and is idle meanwhile.
    await save.click();
    await expect(save).toBeDisabled();
    await expect(unsave).toHaveCount(2);
    for (const button of await unsave.all()) await expect(button).toBeEnabled();
    await page
      .locator('.rounded-lg')
      .nth(1)
      .screenshot({ path: `build/screens/review-save-${theme}.png` });
  });
}
