import { type Page } from '@playwright/test';
import { axeFindings } from './axe';
import { backend, test, expect } from './backend';

// Records whether the loading indicator was ever drawn, however briefly.
async function watchLoadingIndicator(page: Page) {
  await page.addInitScript(() => {
    const w = window as unknown as { __sawLoading: boolean };
    w.__sawLoading = false;
    new MutationObserver(() => {
      if (document.querySelector('[role="status"][aria-busy="true"]')) w.__sawLoading = true;
    }).observe(document, { subtree: true, childList: true });
  });
}
const sawLoading = (page: Page) => page.evaluate(() => (window as unknown as { __sawLoading: boolean }).__sawLoading);

const notFoundModule = '**/assets/NotFound-*.js';

// The last three hold an encoded line break, which the route patterns' "*" does not match.
for (const path of ['/no/such-page', '/%0A', '/x%0Ay', '/%E2%80%A8']) {
  test(`an unknown path shows NotFound, writes its console line and links home: ${path}`, async ({ page }) => {
    const lines: string[] = [];
    page.on('console', (message) => lines.push(message.text()));
    await page.goto(path);
    await expect(page.getByRole('heading', { name: '404' })).toBeVisible();
    await expect(page.getByText('Oops! Page not found')).toBeVisible();
    await expect(page.getByRole('link', { name: 'Return to Home' })).toHaveAttribute('href', '/');
    expect(lines).toContain(`404 Error: User attempted to access non-existent route: ${path}`);
  });
}

test('a reload on a lazily loaded route shows the loading indicator until its module arrives', async ({ page }) => {
  await page.goto('/no-such-page');
  await expect(page.getByText('Oops! Page not found')).toBeVisible();
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route(notFoundModule, async (route) => {
    await held;
    await route.continue();
  });
  await page.reload();
  await expect(page.getByRole('status')).toBeVisible();
  await expect(page).toHaveURL(/\/no-such-page$/);
  release();
  await expect(page.getByText('Oops! Page not found')).toBeVisible();
  await expect(page.getByRole('status')).toHaveCount(0);
});

test('a screen module that fails to load shows the error screen, whose button reloads the same path', async ({
  page,
}) => {
  await page.route(notFoundModule, (route) => route.abort());
  await page.goto('/Yodlash-Kerak/a/b');
  await expect(page.getByRole('heading', { name: 'Xatolik yuz berdi' })).toBeVisible();
  await expect(page.getByText("Sahifa yuklanishida muammo bo'ldi. Iltimos, sahifani yangilang.")).toBeVisible();
  // History changes do not bring the screen back.
  await page.evaluate(() => history.pushState(null, '', '/other'));
  await page.evaluate(() => dispatchEvent(new PopStateEvent('popstate')));
  await expect(page.getByRole('heading', { name: 'Xatolik yuz berdi' })).toBeVisible();
  await page.evaluate(() => history.back());
  await expect(page).toHaveURL(/\/Yodlash-Kerak\/a\/b$/);
  await page.unroute(notFoundModule);
  await page.getByRole('button', { name: 'Qayta yuklash' }).click();
  await expect(page.getByText('Oops! Page not found')).toBeVisible();
  await expect(page).toHaveURL(/\/Yodlash-Kerak\/a\/b$/);
});

test('the entry page carries its head elements and the main module', async ({ page }) => {
  await watchLoadingIndicator(page);
  // A screen without page metadata, so the fallback title stays.
  await page.goto('/no-such-page');
  await expect(page).toHaveTitle('Rulmon 2026 | Duvozurari Online Imtihonlar');
  await expect(page.locator('html')).toHaveAttribute('lang', 'uz');
  await expect(page.locator('head script[type="application/ld+json"]')).toHaveCount(3);
  for (const href of [
    '/favicon.ico',
    '/favicon.svg',
    '/favicon-32x32.png',
    '/favicon-16x16.png',
    '/apple-touch-icon.png',
  ]) {
    await expect(page.locator(`head link[href="${href}"]`)).toHaveCount(1);
  }
  // No screen draws the hero pictures, so none is preloaded.
  await expect(page.locator('head link[rel="preload"]')).toHaveCount(0);
  await expect(page.locator('head script[type="module"]')).toHaveAttribute('src', /^\/assets\//);
  await expect(page.locator('head link[rel="stylesheet"]')).toHaveAttribute('href', /^\/assets\//);
  // The stored language is written back on the first render.
  await expect.poll(() => page.evaluate(() => localStorage.getItem('language'))).toBe('uz-lat');
});

test("the home screen's head holds each metadata element once, with the screen's values", async ({ page }) => {
  await page.goto('/');
  await expect(page.getByRole('heading', { level: 1 })).toBeVisible();
  const contents = (selector: string) =>
    page.locator(selector).evaluateAll((elements) => elements.map((e) => e.getAttribute('content')));
  expect(await contents('head meta[name="robots"]')).toEqual(['noindex, nofollow']);
  expect(await contents('head meta[name="description"]')).toEqual(['YHQ testlari']);
  expect(await contents('head meta[property="og:url"]')).toEqual(['https://rulmon.uz/']);
  expect(await page.locator('title').allTextContents()).toEqual(['Rulmon — Desktop']);
  await expect(page.locator('head meta[name="keywords"]')).toHaveCount(0);
  await expect(page.locator('head link[rel="canonical"]')).toHaveCount(1);
  // The built configuration names no analytics id: no hint, no loader.
  await expect(page.locator('link[href*="googletagmanager"], script[src*="googletagmanager"]')).toHaveCount(0);
});

// "/" draws the home screen, which ships in the main module.
test('the built page starts on "/" without the loading indicator', async ({ page }) => {
  await watchLoadingIndicator(page);
  await page.goto('/');
  await expect(page.getByRole('heading', { level: 1 })).toBeVisible();
  await page.waitForLoadState('networkidle');
  expect(await sawLoading(page)).toBe(false);
  await expect(page.getByRole('heading', { name: '404' })).toHaveCount(0);
});

test('inside the host the page asks for full screen at start', async ({ page }) => {
  await page.addInitScript(() => {
    const w = window as unknown as Record<string, unknown> & { __sent: unknown[] };
    w.__sent = [];
    w.__HOST__ = {};
    w.__HOST_METADATA__ = { __currentWindow: { label: 'main' } };
    w.__HOST_IPC__ = (message: { callback: number; message: { data: { cmd: { type: string } } } }) => {
      w.__sent.push(message);
      const answer = message.message.data.cmd.type === 'isFullscreen' ? false : null;
      setTimeout(() => (w[`_${message.callback}`] as (v: unknown) => void)(answer));
    };
  });
  await page.goto('/no-such-page');
  await expect(page.getByText('Oops! Page not found')).toBeVisible();
  await expect.poll(() => page.evaluate(() => (window as unknown as { __sent: unknown[] }).__sent.length)).toBe(2);
  const sent = await page.evaluate(() => (window as unknown as { __sent: Record<string, unknown>[] }).__sent);
  expect(sent.map((m) => (m.message as { data: { cmd: unknown } }).data.cmd)).toEqual([
    { type: 'isFullscreen' },
    { type: 'setFullscreen', payload: true },
  ]);
  expect(sent.every((m) => m.cmd === 'host' && m.__hostModule === 'Window')).toBe(true);
});

const axeScreens: { name: string; path: string; shown: (page: Page) => Promise<void> }[] = [
  {
    // Opening the profile signed out gives the forced sign-out's notice on the sign-in screen.
    name: 'destructive-notice',
    path: '/profile',
    shown: async (page) => {
      const notice = page.getByRole('listitem').filter({ hasText: 'Sessiya tugatildi' });
      await expect(notice).toBeVisible();
      // Under the pointer it stays, its close cross showing.
      await notice.hover();
      await expect(notice.locator('[toast-close]')).toHaveCSS('opacity', '1');
    },
  },
  {
    name: 'settings-axe',
    path: '/sozlamalar',
    shown: (page) => expect(page.getByRole('heading', { name: "Ko'rinish" })).toBeVisible(),
  },
];

for (const screen of axeScreens) {
  for (const theme of ['light', 'dark'] as const) {
    test(`accessibility of the ${screen.name} screen in the ${theme} theme`, async ({ page }) => {
      await page.route(`${backend.origin}/**`, (route) => route.abort());
      await page.addInitScript((value) => localStorage.setItem('vektaro_theme', value), theme);
      await page.goto(screen.path);
      await screen.shown(page);
      await page.screenshot({ path: `build/screens/${screen.name}-${theme}.png` });
      expect(await axeFindings(page, { headingOrder: true })).toEqual([]);
    });
  }
}
