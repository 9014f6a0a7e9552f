import { type Page } from '@playwright/test';
import { test, expect } from './backend';
import { axeFindings } from './axe';
import { readFileSync } from 'node:fs';

async function open(page: Page, path: string, theme: 'dark' | 'light' = 'light') {
  await page.addInitScript((value) => localStorage.setItem('vektaro_theme', value), theme);
  await page.goto(path);
}

const pickers = [
  { name: 'test-ishlash', path: '/test-ishlash', heading: 'Test ishlash', select: /^75\s?savol/ },
  { name: 'real-imtihon', path: '/real-imtihon', heading: 'Real imtihon' },
  { name: 'variant', path: '/variant', heading: 'Variantni tanlang', select: /^7$/ },
  { name: 'mavzuli', path: '/mavzuli', heading: 'Mavzuli testlar', select: /^Svetafor ishoralari$/ },
];

// Best results that give the variants picker all three colours.
const RESULTS = JSON.stringify([
  { variant: 2, bestScore: 20, totalQuestions: 20 },
  { variant: 3, bestScore: 12, totalQuestions: 20 },
  { variant: 7, bestScore: 19, totalQuestions: 20 },
  { variant: 35, bestScore: 34, totalQuestions: 34 },
]);

for (const picker of pickers) {
  for (const theme of ['light', 'dark'] as const) {
    test(`${picker.name} picker in the ${theme} theme`, async ({ page }) => {
      await page.addInitScript((results) => localStorage.setItem('vektaro_variant_results', results), RESULTS);
      await open(page, picker.path, theme);
      await expect(page.getByRole('heading', { level: 1, name: picker.heading })).toBeVisible();
      await page.screenshot({ path: `build/screens/${picker.name}-${theme}.png` });
      if (picker.select) await page.getByRole('button', { name: picker.select }).click();
      await page.screenshot({ path: `build/screens/${picker.name}-${theme}-selected.png`, animations: 'disabled' });
      expect(await axeFindings(page)).toEqual([]);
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
  await expect(
    page.getByRole('heading', { level: 1, name: 'Haydovchilik imtihoniga tayyorlanish platformasi' }),
  ).toBeVisible();
  expect(await page.evaluate(() => localStorage.getItem('language'))).toBe('uz-lat');
});

// ---- Runs on the engine -------------------------------------------------------

const clock = (page: Page) => page.getByTestId('clock');

async function savedStateKeys(page: Page): Promise<string[]> {
  return page.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('testState_')));
}

/** The key of the state the running test wrote, once it has answered something. */
async function waitForSavedState(page: Page): Promise<string> {
  let keys: string[] = [];
  await expect.poll(async () => (keys = await savedStateKeys(page)).length).toBe(1);
  return keys[0];
}

test('ticket 5 answered to the end shows its results, then colours its button', async ({ page }) => {
  const ticket = JSON.parse(readFileSync('build/content/data/variants/v5.json', 'utf8')) as {
    content: { uz_lat: { options: { is_correct: boolean }[] } };
  }[];
  await open(page, '/variant');
  const five = page.getByRole('button', { name: '5', exact: true });
  await five.click();
  await five.click();
  await expect(clock(page)).toBeVisible();
  for (const [i, record] of ticket.entries()) {
    const right = record.content.uz_lat.options.findIndex((option) => option.is_correct);
    await page.keyboard.press(`F${right + 1}`);
    // A move after the completing answer would hold the test open.
    if (i < ticket.length - 1) await page.keyboard.press('ArrowRight');
  }
  await expect(page.getByRole('heading', { name: 'Test natijalari' })).toBeVisible();
  await expect(page.getByText('Variant 5', { exact: true })).toBeVisible();
  await expect(page.getByText('100%')).toBeVisible();
  await page.getByRole('button', { name: 'Bosh sahifaga qaytish' }).click();
  await expect(page.getByRole('button', { name: '5', exact: true })).toHaveAttribute('data-status', 'success');
  await expect(page.getByRole('button', { name: '5', exact: true })).toHaveAttribute('aria-pressed', 'false');
  expect(await page.evaluate(() => localStorage.getItem('variant_activeTest'))).toBeNull();
});

test('topic "35a" starts from its button and is named in the header', async ({ page }) => {
  await open(page, '/mavzuli');
  const topic = page.getByRole('button', { name: 'Yangi savollar' });
  await topic.click();
  await topic.click();
  await expect(clock(page)).toHaveText(/^(60:00|59:5\d)$/);
  await expect(page.getByText('Yangi savollar').first()).toBeVisible();
  expect(await page.evaluate(() => localStorage.getItem('mavzuli_activeTest_desktop'))).toBe(
    '{"testStarted":true,"selectedTopic":"35a"}',
  );
  await page.screenshot({ path: 'build/screens/mavzuli-test-light.png' });
});

const modes = [
  { name: 'random test of 20', path: '/test-ishlash', start: [/^Testni boshlash$/] },
  { name: 'random test of 50', path: '/test-ishlash', start: [/^50\s?savollar/, /^Testni boshlash$/] },
  { name: 'real examination', path: '/real-imtihon', start: [/^Imtihonni boshlash$/] },
  { name: 'ticket', path: '/variant', start: [/^12$/, /^12$/] },
  { name: 'topic', path: '/mavzuli', start: [/^Svetafor ishoralari$/, /^Svetafor ishoralari$/] },
];

for (const mode of modes) {
  test(`a ${mode.name} left open resumes after a restart with the clock having run on`, async ({ page }) => {
    await open(page, mode.path);
    for (const name of mode.start) await page.getByRole('button', { name }).click();
    await expect(clock(page)).toBeVisible();
    await page.keyboard.press('F1');
    const key = await waitForSavedState(page);

    // The program closes; ten minutes remain when it starts again.
    await page.goto('/');
    await page.evaluate((k) => {
      const state = JSON.parse(localStorage.getItem(k) ?? '{}');
      localStorage.setItem(k, JSON.stringify({ ...state, endsAt: Date.now() + 600_000 }));
    }, key);
    await page.goto(mode.path);
    await expect(clock(page)).toHaveText(/^(10:00|09:5\d)$/);
    expect(await savedStateKeys(page)).toEqual([key]);
  });
}

test('the random 20-question test and the examination resume only their own test', async ({ page }) => {
  await open(page, '/test-ishlash');
  await page.getByRole('button', { name: 'Testni boshlash' }).click();
  await expect(clock(page)).toBeVisible();
  await page.keyboard.press('F1');
  const practice = await waitForSavedState(page);
  await page.goto('/');
  await page.evaluate((k) => {
    const state = JSON.parse(localStorage.getItem(k) ?? '{}');
    localStorage.setItem(k, JSON.stringify({ ...state, endsAt: Date.now() + 600_000 }));
  }, practice);

  await page.goto('/real-imtihon');
  await page.getByRole('button', { name: 'Imtihonni boshlash' }).click();
  await expect(clock(page)).toHaveText(/^(25:00|24:5\d)$/);
});
