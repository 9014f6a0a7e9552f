import { type Page } from '@playwright/test';
import { axeFindings } from './axe';
import { backend, storeSession, test, expect } from './backend';

async function open(page: Page, path: string, theme: 'dark' | 'light') {
  await page.addInitScript((value) => localStorage.setItem('vektaro_theme', value), theme);
  await page.goto(path);
  await expect(page.locator('html')).toHaveClass(theme === 'dark' ? /\bdark\b/ : /^(?!.*\bdark\b)/);
}

/** A signed-in learner whose service answers come from this table. */
async function signedIn(page: Page) {
  const user = {
    id: '00000000-0000-4000-8000-000000000002',
    aud: 'authenticated',
    role: 'authenticated',
    email: 'demo@rulmon.test',
    phone: '',
  };
  const hour = 3_600_000;
  const profile = {
    id: user.id,
    username: 'demo',
    full_name: "Demo O'quvchi",
    avatar_url: null,
    created_at: new Date(Date.now() - 49 * hour).toISOString(),
  };
  const at = (hours: number) => new Date(Date.now() - hours * hour).toISOString();
  const results = [
    { id: 5, variant: 5, correct_answers: 17, total_questions: 20, time_taken_seconds: 0, completed_at: at(1) },
    { id: 4, variant: 5, correct_answers: 19, total_questions: 20, time_taken_seconds: 75, completed_at: at(2) },
    { id: 3, variant: 12, correct_answers: 16, total_questions: 20, time_taken_seconds: 610, completed_at: at(3) },
    { id: 2, variant: 97, correct_answers: 15, total_questions: 20, time_taken_seconds: 1320, completed_at: at(4) },
    { id: 1, variant: 99, correct_answers: 20, total_questions: 20, time_taken_seconds: 540, completed_at: at(5) },
  ];
  await page.route(`${backend.origin}/**`, (route) => {
    const url = route.request().url();
    if (url.includes('/auth/v1/user')) return route.fulfill({ json: user });
    if (url.includes('/rest/v1/test_results')) return route.fulfill({ json: results });
    // Single-row reads of the profile ask for an object.
    return route.fulfill({ json: url.includes('select=created_at') ? { created_at: profile.created_at } : profile });
  });
  await storeSession(page, user);
}

const screens = [
  { name: 'belgilar', path: '/belgilar', heading: "Yo'l belgilari", ready: "Yangi yo'l belgilari 2025 — 269 ta belgi" },
  {
    name: 'avtodrom',
    path: '/avtodrom',
    heading: 'Xatolik uchun jarima ballar',
    ready: "Kichik, o'rta va qo'pol xatoliklar — jami 32 ta",
  },
  { name: 'yodlash-kerak', path: '/yodlash-kerak', heading: 'Yodlash kerak', ready: 'Tezlik chegaralari' },
  {
    name: 'yodlash-kerak-mavzu',
    path: '/yodlash-kerak/avariya-belgisi',
    heading: "Avariya to'xtash belgisi",
    ready: '150–300 m',
  },
  { name: 'profile', path: '/profile', heading: "Demo O'quvchi", ready: '19 / 20' },
];

for (const screen of screens) {
  for (const theme of ['light', 'dark'] as const) {
    test(`${screen.name} screen in the ${theme} theme`, async ({ page }) => {
      if (screen.name === 'profile') await signedIn(page);
      await open(page, screen.path, theme);
      await expect(page.getByRole('heading', { level: 1, name: screen.heading })).toBeVisible();
      await expect(page.getByText(screen.ready).first()).toBeVisible();
      if (screen.name === 'belgilar') {
        // Every visible picture has loaded.
        await page.waitForFunction(() =>
          [...document.images]
            .filter((img) => img.getBoundingClientRect().top < innerHeight)
            .every((img) => img.complete),
        );
      }
      await page.screenshot({ path: `build/screens/${screen.name}-${theme}.png` });
      expect(await axeFindings(page)).toEqual([]);
    });
  }
}

test('sign search, badge count and the enlarged view', async ({ page }) => {
  await open(page, '/belgilar', 'light');
  await expect(page.getByText("Yangi yo'l belgilari 2025 — 269 ta belgi")).toBeVisible();
  await expect(page.getByRole('heading', { level: 2 })).toHaveCount(7);
  await page.getByPlaceholder('Belgilarni qidirish...').fill('AVTOMAGISTRAL');
  await expect(page.getByRole('heading', { level: 2 })).toHaveText(['Axborot-ishora belgilari']);
  await expect(page.getByText('2 ta', { exact: true })).toBeVisible();
  await expect(page.getByText("Yangi yo'l belgilari 2025 — 269 ta belgi")).toBeVisible();

  await page.getByRole('button', { name: '5.1 Avtomagistral' }).first().click();
  const dialog = page.getByRole('dialog');
  await expect(dialog.getByRole('heading', { name: '5.1 Avtomagistral' })).toBeVisible();
  await dialog.getByRole('heading').click();
  await expect(dialog).toBeVisible();
  await page.screenshot({ path: 'build/screens/belgilar-enlarged.png' });
  await page.mouse.click(10, 890);
  await expect(dialog).toBeHidden();
  await page.getByRole('button', { name: '5.2 Avtomagistralning oxiri' }).click();
  await dialog.getByRole('button', { name: 'Yopish' }).click();
  await expect(dialog).toBeHidden();

  await page.getByPlaceholder('Belgilarni qidirish...').fill('yo‘q narsa');
  await expect(page.getByText(`"yo‘q narsa" bo'yicha hech narsa topilmadi`)).toBeVisible();
});

test('profile: sign-out leads to the sign-in screen as a new entry', async ({ page }) => {
  await signedIn(page);
  await open(page, '/profile', 'light');
  await expect(page.getByText('2 kun')).toBeVisible();
  await expect(page.getByText('01:15')).toBeVisible();
  await expect(page.getByText('--:--')).toHaveCount(0);
  const entries = () => page.evaluate(() => history.length);
  const before = await entries();
  await page.getByRole('button', { name: 'Chiqish' }).click();
  await expect(page).toHaveURL(/\/auth$/);
  // The profile keeps its entry (going back to it, signed out now, leads to sign-in again).
  expect(await entries()).toBe(before + 1);
});
