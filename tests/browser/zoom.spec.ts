import { type Page } from '@playwright/test';
import { test, expect } from './backend';

// Under a page zoom the shell's screens fill exactly the window: the page is
// no taller than the window unless its content is.

const notFoundModule = '**/assets/NotFound-*.js';

const screens: {
  name: string;
  path: string;
  lowest: string;
  ready: (page: Page) => Promise<void>;
  prepare?: (page: Page) => Promise<unknown>;
}[] = [
  { name: 'home', path: '/', lowest: 'footer', ready: (page) => expect(page.locator('footer')).toBeVisible() },
  {
    name: 'settings',
    path: '/sozlamalar',
    lowest: 'footer',
    ready: (page) => expect(page.locator('footer')).toBeVisible(),
  },
  {
    name: 'not-found',
    path: '/no-such-page',
    lowest: 'a[href="/"]',
    ready: (page) => expect(page.getByText('Return to Home')).toBeVisible(),
  },
  {
    name: 'error',
    path: '/no-such-page',
    lowest: 'button',
    prepare: (page) => page.route(notFoundModule, (route) => route.abort()),
    ready: (page) => expect(page.getByRole('heading', { name: 'Xatolik yuz berdi' })).toBeVisible(),
  },
  {
    name: 'loading',
    path: '/no-such-page',
    lowest: '[role="status"] > div',
    // The module never arrives, so the loading indicator stays.
    prepare: (page) => page.route(notFoundModule, () => {}),
    ready: (page) => expect(page.getByRole('status')).toBeVisible(),
  },
];

/** Visual height of the page and of the window, and the lowest point of what matters on screen. */
const measure = (page: Page, selector: string) =>
  page.evaluate((selector) => {
    const lowest = document.querySelector(selector);
    return {
      // The root scroller's height is in window pixels, whatever the zoom.
      page: document.documentElement.scrollHeight,
      window: window.innerHeight,
      lowest: lowest ? Math.round(lowest.getBoundingClientRect().bottom) : 0,
      // The screen's outermost element, after the two notification areas.
      screen: Math.round(document.querySelector('#root > :last-child')!.getBoundingClientRect().height),
    };
  }, selector);

for (const zoom of ['0.5', '2']) {
  for (const screen of screens) {
    test(`${screen.name} screen at ${Number(zoom) * 100}% zoom fills the window`, async ({ page }) => {
      // Tall enough that every one of these screens fits at 200 %.
      await page.setViewportSize({ width: 1280, height: zoom === '2' ? 2400 : 900 });
      await page.addInitScript((value) => localStorage.setItem('appZoomLevel', value), zoom);
      await screen.prepare?.(page);
      await page.goto(screen.path);
      await screen.ready(page);
      await expect.poll(() => page.evaluate(() => document.documentElement.style.zoom)).toBe(zoom);
      const { page: height, window, lowest, screen: drawn } = await measure(page, screen.lowest);
      expect(Math.abs(height - window)).toBeLessThanOrEqual(1);
      expect(Math.abs(drawn - window)).toBeLessThanOrEqual(1);
      expect(lowest).toBeLessThanOrEqual(window);
      if (screen.name === 'home' || screen.name === 'settings') expect(window - lowest).toBeLessThanOrEqual(1);
    });
  }
}
