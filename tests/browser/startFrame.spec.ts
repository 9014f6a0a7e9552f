import { type Page } from '@playwright/test';
import { expect, test } from './backend';

// The entry page draws the home screen before the main module has run; the
// script's first render must show exactly that screen.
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
  test(`the first frame is the script's home screen: ${name}`, async ({ page }) => {
    await page.setViewportSize({ width: 1280, height: 900 });
    await store(page, values);
    await page.route(/\/assets\/index-[^/]+\.js$/, (route) => route.abort());
    await page.goto('/');
    await expect(page.locator('#root[data-start-frame] h1')).toBeVisible();
    const drawn = await page.screenshot({ animations: 'disabled', caret: 'hide' });
    await test.info().attach('start frame', { body: drawn, contentType: 'image/png' });

    await page.unroute(/\/assets\/index-[^/]+\.js$/);
    await page.reload();
    // The script's own render has replaced the frame once its start-up effects have stored the theme.
    await expect.poll(() => page.evaluate(() => localStorage.getItem('vektaro_theme'))).not.toBeNull();
    await expect(page.locator('#root > noscript')).toHaveCount(0);
    await page.waitForFunction(() => document.title === 'Rulmon — Desktop');
    const rendered = await page.screenshot({ animations: 'disabled', caret: 'hide' });
    expect(drawn.equals(rendered)).toBe(true);
  });
}

test('a stored session leaves the first frame to the script', async ({ page }) => {
  await store(page, { 'sb-127-auth-token': '{}' });
  await page.route(/\/assets\/index-[^/]+\.js$/, (route) => route.abort());
  await page.goto('/');
  await expect(page.locator('#root')).not.toHaveAttribute('data-start-frame');
  await expect(page.locator('#root h1')).toHaveCount(0);
});
