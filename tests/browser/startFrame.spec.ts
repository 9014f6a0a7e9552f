import { type Page } from '@playwright/test';
import { expect, test } from './backend';

// The entry page draws the home screen before the main module has run; the
// script's first render must show exactly that screen, in the same elements.
async function store(page: Page, values: Record<string, string>) {
  await page.addInitScript((v) => {
    if (sessionStorage.getItem('stored')) return;
    sessionStorage.setItem('stored', '1');
    for (const [key, value] of Object.entries(v)) localStorage.setItem(key, value);
  }, values);
}

const cases: [string, Record<string, string>][] = [
  ['first start (dark)', {}],
  ['light, Cyrillic', { vektaro_theme: 'light', language: 'uz' }],
  ['dark, Russian, zoomed', { vektaro_theme: 'dark', language: 'ru', appZoomLevel: '1.2' }],
];

for (const [name, values] of cases) {
  test(`the first frame is the script's home screen, which the script takes over: ${name}`, async ({ page }) => {
    await page.setViewportSize({ width: 1280, height: 900 });
    await store(page, values);
    const complaints: string[] = [];
    page.on('console', (m) => {
      if (m.type() === 'error' || m.type() === 'warning') complaints.push(m.text());
    });
    page.on('pageerror', (e) => complaints.push(e.message));
    // The main module and the style sheet are held back until the entry page's
    // frame has been looked at: it is drawn with the rules the page carries inline.
    let release!: () => void;
    const released = new Promise<void>((resolve) => (release = resolve));
    await page.route(/\/assets\/index-[^/]+\.(?:js|css)$/, async (route) => {
      await released;
      await route.continue();
    });
    await page.goto('/', { waitUntil: 'domcontentloaded' });
    await expect(page.locator('#root[data-start-frame] h1')).toBeVisible();
    const drawn = await page.screenshot({ animations: 'disabled', caret: 'hide' });
    await test.info().attach('start frame', { body: drawn, contentType: 'image/png' });
    // The first home tile (every tile ends in the same fixed word in each language).
    const tile = page.locator('#root button', { hasText: 'Boshlash' }).first();
    await tile.evaluate((element) => ((window as unknown as { drawnTile: Element }).drawnTile = element));

    release();
    // The script's first render has run once its start-up effects have stored the theme.
    await expect.poll(() => page.evaluate(() => localStorage.getItem('vektaro_theme'))).not.toBeNull();
    await page.waitForFunction(() => document.title === 'Rulmon — Desktop');
    expect(await page.locator('title').allTextContents()).toEqual(['Rulmon — Desktop']);
    const rendered = await page.screenshot({ animations: 'disabled', caret: 'hide' });
    expect(drawn.equals(rendered)).toBe(true);
    // Taken over, not drawn again: the tile is the entry page's element, and it answers.
    const kept = await tile.evaluate((element) => element === (window as unknown as { drawnTile: Element }).drawnTile);
    expect(kept).toBe(true);
    expect(complaints).toEqual([]);
    await tile.click();
    await expect(page).toHaveURL(/\/test-ishlash$/);
  });
}

test('a stored session leaves the first frame to the script', async ({ page }) => {
  await store(page, { 'sb-127-auth-token': '{}' });
  await page.route(/\/assets\/index-[^/]+\.js$/, (route) => route.abort());
  await page.goto('/');
  await expect(page.locator('#root')).not.toHaveAttribute('data-start-frame');
  await expect(page.locator('#root h1')).toHaveCount(0);
});
