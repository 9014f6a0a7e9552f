import { test, expect, type Page } from '@playwright/test';
import AxeBuilder from '@axe-core/playwright';

async function open(page: Page, path: string, theme: 'dark' | 'light' = 'light') {
  await page.addInitScript((value) => localStorage.setItem('vektaro_theme', value), theme);
  await page.goto(path);
}

const pickers = [
  { name: 'test-ishlash', path: '/test-ishlash', heading: 'Test ishlash' },
  { name: 'real-imtihon', path: '/real-imtihon', heading: 'Real imtihon' },
  { name: 'variant', path: '/variant', heading: 'Variantni tanlang' },
  { name: 'mavzuli', path: '/mavzuli', heading: 'Mavzuli testlar' },
];

for (const picker of pickers) {
  for (const theme of ['light', 'dark'] as const) {
    test(`${picker.name} picker in the ${theme} theme`, async ({ page }) => {
      await open(page, picker.path, theme);
      await expect(page.getByRole('heading', { level: 1, name: picker.heading })).toBeVisible();
      await page.screenshot({ path: `build/screens/${picker.name}-${theme}.png` });
      const { violations } = await new AxeBuilder({ page }).analyze();
      const severe = violations
        .filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      expect(severe).toEqual([]);
    });
  }
}

test('the language buttons of the pickers switch the whole program', async ({ page }) => {
  await open(page, '/test-ishlash');
  await page.getByRole('button', { name: 'Кирилл' }).click();
  await expect(page.getByRole('link', { name: 'Бош саҳифа' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Кирилл' })).toHaveAttribute('aria-pressed', 'true');

  await page.goto('/variant');
  await expect(page.getByRole('heading', { level: 1, name: 'Вариантни танланг' })).toBeVisible();
  await page.getByRole('button', { name: 'Русский' }).click();
  await expect(page.getByRole('heading', { level: 1, name: 'Выберите вариант' })).toBeVisible();

  await page.goto('/mavzuli');
  await expect(page.getByRole('heading', { level: 1, name: 'Тематические тесты' })).toBeVisible();
  await page.getByRole('button', { name: "O'zbekcha" }).click();
  await page.getByRole('link', { name: 'Bosh sahifa' }).click();
  await expect(page.getByRole('heading', { level: 1, name: 'Haydovchilik imtihoniga tayyorlanish platformasi' })).toBeVisible();
  expect(await page.evaluate(() => localStorage.getItem('language'))).toBe('uz-lat');
});
