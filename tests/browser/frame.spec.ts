import { type Page } from '@playwright/test';
import { axeFindings } from './axe';
import { backend, storeSession, test, expect } from './backend';

const screens: {
  name: string;
  path: string;
  heading: string;
  level?: number;
  prepare?: (page: Page) => Promise<unknown>;
}[] = [
  { name: 'home', path: '/', heading: 'Haydovchilik imtihoniga tayyorlanish platformasi' },
  { name: 'settings', path: '/sozlamalar', heading: 'Sozlamalar' },
  { name: 'not-found', path: '/no-such-page', heading: '404' },
  {
    name: 'error',
    path: '/no-such-page',
    heading: 'Xatolik yuz berdi',
    level: 2,
    prepare: (page) => page.route('**/assets/NotFound-*.js', (route) => route.abort()),
  },
];

async function open(page: Page, path: string, theme: 'dark' | 'light') {
  await page.addInitScript((value) => localStorage.setItem('vektaro_theme', value), theme);
  await page.goto(path);
  await expect(page.locator('html')).toHaveClass(theme === 'dark' ? /\bdark\b/ : /^(?!.*\bdark\b)/);
}

for (const screen of screens) {
  for (const theme of ['light', 'dark'] as const) {
    test(`${screen.name} screen in the ${theme} theme`, async ({ page }) => {
      await page.setViewportSize({ width: 1280, height: 900 });
      await screen.prepare?.(page);
      await open(page, screen.path, theme);
      await expect(page.getByRole('heading', { level: screen.level ?? 1, name: screen.heading })).toBeVisible();
      await page.screenshot({ path: `build/screens/${screen.name}-${theme}.png` });

      expect(await axeFindings(page)).toEqual([]);
    });
  }
}

test('a first start turns dark and stores it', async ({ page }) => {
  await page.goto('/');
  await expect(page.locator('html')).toHaveClass(/\bdark\b/);
  expect(await page.evaluate(() => localStorage.getItem('vektaro_theme'))).toBe('dark');
});

test('the language menu re-renders the frame texts and leaves the page metadata Uzbek', async ({ page }) => {
  await page.goto('/sozlamalar');
  const nav = page.getByRole('navigation');
  const before = await nav.innerText();
  const footer = await page.locator('footer').innerText();
  const menu = page.getByRole('button', { name: /UZ/ });

  await menu.click();
  await page.getByRole('button', { name: 'RU (Rus)' }).click();
  await expect(page.getByRole('button', { name: 'RU (Rus)' })).toBeHidden();
  await expect(page.getByRole('button', { name: /^RU$/ })).toBeVisible();
  await expect(nav).not.toHaveText(before);
  await expect(page.locator('footer')).not.toHaveText(footer);
  await expect(page.getByRole('heading', { level: 1 })).not.toHaveText('Sozlamalar');
  await expect(page).not.toHaveTitle(/^Sozlamalar/);
  expect(await page.evaluate(() => document.documentElement.lang)).toBe('uz');
  // og:locale stays Uzbek in every interface language.
  const locales = await page
    .locator('meta[property="og:locale"]')
    .evaluateAll((metas) => metas.map((m) => m.getAttribute('content')));
  expect(new Set(locales)).toEqual(new Set(['uz_UZ']));
});

test('a zoom button pressed up to its limit keeps the keyboard focus', async ({ page }) => {
  await page.goto('/sozlamalar');
  const reading = page.getByText(/^\d+%$/);
  const zoomIn = page.getByRole('button', { name: 'Kattalashtirish' });
  await zoomIn.focus();
  for (let i = 0; i < 12; i++) await page.keyboard.press('Enter');
  await expect(reading).toHaveText('200%');
  await expect(zoomIn).toHaveAttribute('aria-disabled', 'true');
  await expect(zoomIn).toBeFocused();
  // From there the keyboard goes on to the next control.
  await page.keyboard.press('Tab');
  await expect(page.getByRole('button', { name: "Standart o'lcham" })).toBeFocused();
});

test('the full-screen label is dimmed while its switch is disabled', async ({ page }) => {
  await page.addInitScript(() => {
    const w = window as unknown as Record<string, unknown>;
    w.__HOST__ = {};
    w.__HOST_METADATA__ = { __currentWindow: { label: 'main' } };
    // The host answers whether the window is full screen, and never the change itself.
    w.__HOST_IPC__ = (message: { callback: number; message: { data: { cmd: { type: string } } } }) => {
      if (message.message.data.cmd.type === 'isFullscreen')
        setTimeout(() => (w[`_${message.callback}`] as (v: unknown) => void)(false));
    };
  });
  await page.goto('/sozlamalar');
  const label = page.getByText("To'liq ekran", { exact: true });
  const opacity = () => label.evaluate((element) => getComputedStyle(element).opacity);
  expect(await opacity()).toBe('1');
  await page.getByRole('switch', { name: "To'liq ekran" }).click();
  await expect(page.getByRole('switch', { name: "To'liq ekran" })).toBeDisabled();
  await expect.poll(opacity).toBe('0.7');
});

test('settings follow the Ctrl zoom keys', async ({ page }) => {
  await page.goto('/sozlamalar');
  const reading = page.getByText(/^\d+%$/);
  await expect(reading).toHaveText('100%');
  await page.keyboard.press('Control+Equal');
  await expect(reading).toHaveText('110%');
  expect(await page.evaluate(() => document.documentElement.style.zoom)).toBe('1.1');
  await page.keyboard.press('Control+0');
  await expect(reading).toHaveText('100%');
});

test('inside the host Escape opens the exit confirmation and keeps it open', async ({ page }) => {
  await page.addInitScript(() => Object.assign(window, { __HOST__: {} }));
  await page.goto('/sozlamalar');
  await expect(page.getByRole('heading', { level: 1 })).toBeVisible();
  await page.keyboard.press('Escape');
  const dialog = page.getByRole('alertdialog', { name: 'Ilovani yopasizmi?' });
  await expect(dialog).toBeVisible();
  await expect(page.getByRole('button', { name: 'Bekor qilish' })).toBeFocused();
  await page.keyboard.press('Escape');
  // A dialog that closes says so at once (data-state "closed" while it fades); this one stays open.
  await expect(dialog).toHaveAttribute('data-state', 'open');
  await expect(dialog).toBeVisible();
  await page.mouse.click(10, 890);
  await expect(dialog).toBeVisible();
  await page.getByRole('button', { name: 'Bekor qilish' }).click();
  await expect(dialog).toBeHidden();
});

test('signed in, the avatar of the top bar passes the accessibility check', async ({ page }) => {
  const user = {
    id: '00000000-0000-4000-8000-000000000001',
    aud: 'authenticated',
    role: 'authenticated',
    email: 'a@rulmon.uz',
  };
  const profile = {
    id: user.id,
    username: 'bobur',
    full_name: 'Alisher Navoiy',
    avatar_url: null,
    created_at: '2026-01-01T00:00:00Z',
  };
  await page.route(`${backend.origin}/**`, (route) =>
    route.fulfill({ json: route.request().url().includes('/auth/v1/user') ? user : profile }),
  );
  await storeSession(page, user);
  await page.goto('/');
  await expect(page.getByRole('button', { name: 'AN Alisher Navoiy' })).toBeVisible();

  expect(await axeFindings(page, { include: 'header' })).toEqual([]);
});
