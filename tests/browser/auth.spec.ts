import { type Page } from '@playwright/test';
import { axeFindings } from './axe';
import { backend, test, expect } from './backend';

async function open(page: Page, theme: 'dark' | 'light') {
  await page.addInitScript((value) => localStorage.setItem('vektaro_theme', value), theme);
  await page.goto('/auth');
  await expect(page.getByRole('heading', { level: 1, name: 'Rulmon' })).toBeVisible();
}

for (const theme of ['light', 'dark'] as const) {
  test(`sign-in screen in the ${theme} theme`, async ({ page }) => {
    await open(page, theme);
    await expect(page).toHaveTitle("Kirish yoki Ro'yxatdan o'tish | Rulmon");
    await page.locator('#login-email').fill('learner@mail');
    await page.locator('#login-password').fill('abc');
    await page.getByRole('button', { name: 'Kirish' }).click();
    await expect(page.getByRole('alert')).toHaveText("Email manzili noto'g'ri");
    await page.screenshot({ path: `build/screens/auth-${theme}.png` });

    // Five refusals: the third locks the form, the fifth adds the warning.
    await page.clock.install();
    await page.route(`${backend.origin}/auth/v1/token**`, (route) =>
      route.fulfill({
        status: 400,
        json: { code: 400, error_code: 'invalid_credentials', msg: 'Invalid login credentials' },
      }),
    );
    await page.locator('#login-email').fill('learner@mail.uz');
    await page.locator('#login-password').fill('secret1');
    for (let i = 1; i <= 5; i++) {
      if (i >= 4) await page.clock.runFor(30_000);
      await page.getByRole('button', { name: 'Kirish' }).click();
      await expect(page.getByRole('alert')).toHaveText("Email yoki parol noto'g'ri");
    }
    await expect(page.getByRole('button', { name: "30 soniyadan so'ng qayta urinib ko'ring" })).toBeDisabled();
    await expect(page.getByText("Ko'p urinish. Biroz kuting.")).toBeVisible();
    await page.screenshot({ path: `build/screens/auth-locked-${theme}.png` });

    expect(await axeFindings(page)).toEqual([]);
  });
}

test('the e-mail field drops outer blanks; an address without "@" is stopped by the field itself', async ({ page }) => {
  await open(page, 'light');
  const email = page.locator('#login-email');
  await email.fill('  learner@mail.uz  ');
  expect(await email.evaluate((el: HTMLInputElement) => el.value)).toBe('learner@mail.uz');

  await email.fill('learner.mail.uz');
  await page.locator('#login-password').fill('secret1');
  await page.getByRole('button', { name: 'Kirish' }).click();
  expect(await email.evaluate((el: HTMLInputElement) => el.validationMessage)).not.toBe('');
  await expect(page.getByRole('alert')).toHaveCount(0);
});

test('the home buttons lead to "/"', async ({ page }) => {
  await open(page, 'light');
  await page.getByRole('button', { name: 'Bosh sahifa' }).click();
  await expect(page).toHaveURL(/\/$/);
  await page.goto('/auth');
  await page.getByRole('heading', { name: 'Rulmon' }).click();
  await expect(page).toHaveURL(/\/$/);
});

// The client retries renewing an expired session for about half a minute
// while the network is down; the screens do not wait for it, and the session
// stays until the client gives up.
for (const path of ['/auth', '/profile']) {
  test(`an expired stored sign-in without network: ${path} shows the sign-in form within a few seconds`, async ({
    page,
  }) => {
    test.setTimeout(60_000);
    await page.route(`${backend.origin}/**`, (route) => route.abort('internetdisconnected'));
    const expired = {
      access_token: 'a.b.c',
      token_type: 'bearer',
      expires_in: 3600,
      expires_at: Math.floor(Date.now() / 1000) - 60,
      refresh_token: 'r',
      user: { id: '00000000-0000-4000-8000-000000000003', email: 'learner@rulmon.test', phone: '' },
    };
    await page.addInitScript(
      ([key, value]) => localStorage.setItem(key, value),
      [`sb-${backend.hostname.split('.')[0]}-auth-token`, JSON.stringify(expired)],
    );
    await page.goto(path);
    await expect(page.getByRole('heading', { level: 1, name: 'Rulmon' })).toBeVisible({ timeout: 9_000 });
    await expect(page).toHaveURL(/\/auth$/);
    const stored = () => page.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('sb-')));
    expect(await stored()).toHaveLength(1);
    await expect.poll(stored, { timeout: 40_000 }).toEqual([]);
    await expect(page.getByText('Sessiya tugatildi')).toHaveCount(0);
  });
}
