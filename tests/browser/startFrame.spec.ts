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

// Every key the program stores but the session (which leaves the frame to the
// script), as a learner who has used every screen has them: the home screen's
// first render may read none of them but language, theme and zoom.
const savedTest = JSON.stringify({
  questions: [],
  currentQuestion: 3,
  selectedAnswers: { 1: 2 },
  correctAnswers: { 1: 2 },
  revealedQuestions: [1],
  endsAt: 4102444800000,
  startedAt: 1700000000000,
  lang: 'ru',
});
const everyStoredKey = {
  vektaro_theme: 'dark',
  language: 'ru',
  appZoomLevel: '1.1',
  autoAdvance: 'true',
  vektaro_variant_results: JSON.stringify([{ variant: 5, bestScore: 18, totalQuestions: 20 }]),
  'list-count:wrong': '4',
  'list-count:saved': '1',
  testIshlash_activeTest: JSON.stringify({
    testStarted: true,
    activeSession: { testStateKey: 'testState_combined_20', dataFile: 'barcha.json' },
    questionCount: 20,
  }),
  realImtihon_activeTest: '1',
  variant_activeTest: '5',
  mavzuli_activeTest_desktop: '31',
  testState_combined_20: savedTest,
  testState_variant_5: savedTest,
  testState_mavzuli_31: savedTest,
  testState_real_20: savedTest,
};

const cases: [string, Record<string, string>][] = [
  ['first start (dark)', {}],
  ['light, Cyrillic', { vektaro_theme: 'light', language: 'uz' }],
  ['dark, Russian, zoomed', { vektaro_theme: 'dark', language: 'ru', appZoomLevel: '1.2' }],
  ['every key the program stores but the session', everyStoredKey],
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

/** The share of the page's pixels at least as dark as the dark theme's surfaces. */
async function darkShare(page: Page): Promise<number> {
  const shot = await page.screenshot({ animations: 'disabled', caret: 'hide' });
  return page.evaluate(async (base64) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d')!;
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let dark = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] < 3 * 64) dark += 1;
    return dark / (data.length / 4);
  }, shot.toString('base64'));
}

// The theme is applied by the entry page on every path, before the main
// module has run: a learner resuming a test sees no light page first.
for (const [path, theme, dark] of [
  ['/variant', 'dark', true],
  ['/mavzuli', 'light', false],
  ['/', 'dark', true],
] as const) {
  test(`the first paint on ${path} is in the stored ${theme} theme, before the main module runs`, async ({ page }) => {
    await store(page, { vektaro_theme: theme, appZoomLevel: '1.5', [`sb-127-auth-token`]: '{}' });
    await page.route(/\/assets\/index-[^/]+\.js$/, (route) => route.abort());
    await page.goto(path);
    if (dark) await expect(page.locator('html')).toHaveClass('dark');
    else await expect(page.locator('html')).not.toHaveClass(/dark/);
    expect(await page.evaluate(() => document.documentElement.style.getPropertyValue('zoom'))).toBe('1.5');
    const share = await darkShare(page);
    if (dark) expect(share).toBeGreaterThan(0.95);
    else expect(share).toBeLessThan(0.05);
  });
}

// A style sheet that has failed before the main module runs: the page still
// renders, unstyled but working.
for (const path of ['/', '/bolimlar']) {
  test(`a style sheet that failed before the main module ran leaves ${path} working`, async ({ page }) => {
    const sheetFailed = new Promise<void>((resolve) =>
      page.on('requestfailed', (request) => {
        if (/\/assets\/index-[^/]+\.css$/.test(request.url())) resolve();
      }),
    );
    await page.route(/\/assets\/index-[^/]+\.css$/, (route) => route.abort());
    await page.route(/\/assets\/index-[^/]+\.js$/, async (route) => {
      await sheetFailed;
      await route.continue();
    });
    await page.goto(path, { waitUntil: 'domcontentloaded' });
    if (path === '/') {
      // The drawn frame is taken over: its tile answers.
      await page.waitForFunction(() => document.title === 'Rulmon — Desktop');
      await page.locator('#root button', { hasText: 'Boshlash' }).first().click();
      await expect(page).toHaveURL(/\/test-ishlash$/);
    } else {
      await expect(page.locator('#root h1')).toBeVisible();
    }
  });
}
