// Sign-in and profile in Chromium against the local account service: the
// page's requests to its configured service address go to a throwaway
// service of this run.
import { test, expect } from './backend';
import { axeFindings } from './axe';
import pg from 'pg';
import { createAccount } from '../../service/local/accounts';
import { type LocalService, startLocalService } from '../../service/local/startLocalService';
import { forwardToService, signIn, useTheme } from './localService';

test.describe.configure({ mode: 'serial' });

let service: LocalService;

test.beforeAll(async () => {
  test.setTimeout(90_000);
  service = await startLocalService({ port: 0 });
});

test.afterAll(async () => {
  await service?.stop();
});

async function admin(sql: string, values: unknown[] = []) {
  const client = new pg.Client({ connectionString: service.cluster.adminUrl });
  await client.connect();
  try {
    return (await client.query(sql, values)).rows;
  } finally {
    await client.end();
  }
}

test('sign-in messages, the demo account, then its profile with its results', async ({ page }) => {
  await forwardToService(page, service);
  const [demo, unconfirmed] = service.config.demoAccounts;
  const [{ id }] = await admin('select id from auth.users where email = $1', [demo.email]);
  await admin(
    `insert into public.test_results (user_id, variant, correct_answers, total_questions, time_taken_seconds, completed_at)
     values ($1, 5, 17, 20, 0, now() - interval '1 hour'), ($1, 5, 19, 20, 75, now() - interval '2 hours'),
            ($1, 12, 16, 20, 600, now() - interval '3 hours'), ($1, 97, 15, 20, 1320, now() - interval '4 hours')`,
    [id],
  );

  await page.addInitScript(() => localStorage.setItem('vektaro_theme', 'light'));
  await page.goto('/auth');
  const signIn = async (email: string, password: string) => {
    await page.locator('#login-email').fill(email);
    await page.locator('#login-password').fill(password);
    await page.getByRole('button', { name: 'Kirish' }).click();
  };
  await signIn(demo.email, 'wrong-password');
  await expect(page.getByRole('alert')).toHaveText("Email yoki parol noto'g'ri");
  await signIn(unconfirmed.email, unconfirmed.password);
  await expect(page.getByRole('alert')).toHaveText('Email tasdiqlanmagan. Emailingizni tekshiring');
  await signIn(demo.email, demo.password);
  await expect(page).toHaveURL(/\/$/);

  await page.goto('/profile');
  await expect(page.getByRole('heading', { level: 1, name: demo.fullName })).toBeVisible();
  const best = page.getByRole('list', { name: "Variant bo'yicha eng yaxshi natijalar" }).getByRole('listitem');
  await expect(best).toHaveCount(3);
  await expect(best.nth(0)).toContainText('Variant 5');
  await expect(best.nth(0)).toContainText('19 / 20');
  await expect(best.nth(0)).toContainText('95%');
  await expect(best.nth(0)).toContainText('01:15');
  await expect(best.nth(1)).toContainText('80%');
  await expect(best.nth(2)).toContainText('Variant 97');
  await expect(best.nth(2)).toHaveAttribute('data-good', 'false');
  await expect(page.getByText('0 kun')).toBeVisible();
  await page.screenshot({ path: 'build/screens/profile-service-light.png', fullPage: true });

  // Editing: a blank user name is stored as null.
  await page.getByRole('button', { name: 'Tahrirlash' }).click();
  await page.getByLabel('Foydalanuvchi nomi').fill('   ');
  await page.getByLabel("To'liq ism").fill('  Demo Yangi  ');
  await page.getByRole('button', { name: 'Saqlash' }).click();
  await expect(page.getByText('Profil muvaffaqiyatli yangilandi')).toBeVisible();
  await expect(page.getByRole('heading', { level: 1, name: 'Demo Yangi' })).toBeVisible();
  expect(await admin('select username, full_name from public.profiles where id = $1', [id])).toEqual([
    { username: null, full_name: 'Demo Yangi' },
  ]);
});

for (const theme of ['light', 'dark'] as const) {
  test(`profile in the ${theme} theme: a long unbroken name wraps inside its card`, async ({ page }) => {
    const email = `long-name-${theme}@rulmon.test`;
    const password = 'long-name-password';
    const name = 'Ш'.repeat(1000);
    await createAccount(service.cluster.adminUrl, { email, password, confirmed: true, fullName: name });
    await forwardToService(page, service);
    await useTheme(page, theme);
    await signIn(page, email, password);
    await page.goto('/profile');
    await expect(page.getByRole('heading', { name: "Profil ma'lumotlari" })).toBeVisible();
    await expect(page.getByText('0 kun')).toBeVisible();

    const width = page.viewportSize()!.width;
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(width);
    const card = page
      .locator('div.rounded-lg')
      .filter({ has: page.getByRole('heading', { name: "Profil ma'lumotlari" }) });
    const value = card.locator('dd').filter({ hasText: name });
    const [cardBox, valueBox] = [await card.boundingBox(), await value.boundingBox()];
    expect(valueBox!.x + valueBox!.width).toBeLessThanOrEqual(cardBox!.x + cardBox!.width);
    expect(valueBox!.height).toBeGreaterThan(100);
    await page.screenshot({ path: `build/screens/profile-long-name-${theme}.png`, fullPage: true });
    expect(await axeFindings(page, { headingOrder: true })).toEqual([]);
  });
}
