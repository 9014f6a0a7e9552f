import { type Page } from '@playwright/test';
import { test, expect } from './backend';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

// The engine forms on their test page (built into build/engine-window/engine-test), which
// shows one form the way a mode does; data files come from the page build.
const pageRoot = join(process.cwd(), 'build/engine-window/engine-test');
const bank = JSON.parse(readFileSync(join(process.cwd(), 'build/content/barcha.json'), 'utf8'));
const ticket = (n: number) =>
  JSON.parse(readFileSync(join(process.cwd(), `build/content/data/variants/v${n}.json`), 'utf8'));
const shots = join(process.cwd(), 'build/test-results/engine');

async function openForm(page: Page, query: string) {
  await page.route('**/engine-test/**', (route) => {
    const path = new URL(route.request().url()).pathname.replace(/^\/engine-test\//, '');
    const file = join(pageRoot, path);
    return route.fulfill({ path: path && existsSync(file) ? file : join(pageRoot, 'index.html') });
  });
  await page.goto(`/engine-test/?${query}`);
}

/** The 1-based place of the right option of a stored record in Uzbek Latin. */
const rightPlace = (record: { content: { uz_lat: { options: { is_correct: boolean }[] } } }) =>
  record.content.uz_lat.options.findIndex((o) => o.is_correct) + 1;
const wrongPlace = (record: { content: { uz_lat: { options: { is_correct: boolean }[] } } }) =>
  record.content.uz_lat.options.findIndex((o) => !o.is_correct) + 1;

const position = (page: Page) => page.getByText(/^Savol \d+ \/ \d+$/);
/** From position 1 of a ticket: the first answered right, the second wrong, on to position 3. */
async function firstRightSecondWrong(page: Page, records: Parameters<typeof rightPlace>[0][]) {
  await expect(position(page)).toHaveText('Savol 1 / 20');
  await page.keyboard.press(`F${rightPlace(records[0])}`);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press(`F${wrongPlace(records[1])}`);
  await page.keyboard.press('ArrowRight');
  await expect(position(page)).toHaveText('Savol 3 / 20');
}
/** Waits until pictures and fonts have loaded and every finite animation has ended, for a steady screenshot. */
async function settled(page: Page) {
  await page.waitForFunction(
    () =>
      document.fonts.status === 'loaded' &&
      [...document.images].every((image) => image.complete) &&
      document
        .getAnimations()
        .every((a) => a.playState !== 'running' || a.effect?.getComputedTiming().iterations === Infinity),
  );
}
const clockSeconds = async (page: Page) => {
  const [m, s] = (await page.getByTestId('clock').innerText()).trim().split(':').map(Number);
  return m * 60 + s;
};

test('a 20-question run answered with keys and auto-advance finishes 1.5 s after the last answer; passed, then failed', async ({
  page,
}) => {
  test.setTimeout(90_000);
  await page.clock.install();
  await openForm(page, 'form=base&randomize=false');
  await expect(position(page)).toHaveText('Savol 1 / 20');
  await expect(page.getByTestId('clock')).toHaveText(/^2[45]:\d\d$/);
  await page.getByTitle("Avto-o'tish o'chirilgan").click();
  await expect(page.getByTitle("Avto-o'tish yoqilgan")).toBeVisible();
  expect(await page.evaluate(() => localStorage.getItem('autoAdvance'))).toBe('true');
  for (let p = 1; p <= 20; p++) {
    await expect(position(page)).toHaveText(`Savol ${p} / 20`);
    // From the last answer on the page's time moves only when told to.
    if (p === 20) await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
    await page.keyboard.press(`F${rightPlace(bank[p - 1])}`);
    await expect(page.locator('[data-look="correct"]')).toHaveCount(1);
  }
  // The completing answer schedules the finish, not an advance.
  await page.clock.runFor(700);
  await expect(position(page)).toHaveText('Savol 20 / 20');
  await page.clock.runFor(800);
  await expect(page.getByRole('heading', { name: 'Test natijalari' })).toBeVisible();
  await page.clock.resume();
  await expect(page.getByText('100%')).toBeVisible();
  await expect(page.getByText("O'tdingiz!")).toBeVisible();
  await expect(page.getByText('Test (20 ta)', { exact: true })).toBeVisible();
  expect(await page.evaluate(() => localStorage.getItem('testState_base_/barcha.json_20'))).toBeNull();

  // Try again: a new run, answered wrongly and finished through the dialog.
  await page.getByRole('button', { name: 'Qayta urinish' }).click();
  await expect(position(page)).toHaveText('Savol 1 / 20');
  await expect(page.locator('[data-look="correct"], [data-look="incorrect"]')).toHaveCount(0);
  await page.getByRole('button', { name: /F1/ }).first().waitFor();
  const firstText = await page.locator('main .rounded-lg.border.p-4').first().innerText();
  const record = bank.find((r: { content: { uz_lat: { text: string } } }) => r.content.uz_lat.text === firstText);
  await page.keyboard.press(`F${wrongPlace(record)}`);
  await expect(page.locator('[data-look="incorrect"]')).toHaveCount(1);
  await page.getByRole('button', { name: 'Yakunlash' }).click();
  await page.getByRole('button', { name: 'Ha, yakunlash' }).click();
  await expect(page.getByText("O'tmadingiz")).toBeVisible();
  await expect(page.getByText('0%')).toBeVisible();
});

test('a ticket reloaded mid-test resumes its position and answers with the clock having run on', async ({ page }) => {
  await page.clock.install();
  await openForm(page, 'form=variant&variant=5');
  const records = ticket(5);
  await firstRightSecondWrong(page, records);
  const before = await clockSeconds(page);
  await page.clock.fastForward(2500);
  await page.reload();
  await expect(position(page)).toHaveText('Savol 3 / 20');
  expect(await clockSeconds(page)).toBeLessThanOrEqual(before - 2);
  await expect(page.locator('[data-position="1"]')).toHaveAttribute('data-look', 'right');
  await expect(page.locator('[data-position="2"]')).toHaveAttribute('data-look', 'wrong');
  // The title names the ticket; the results heading says "Variant 5".
  await expect(page.getByRole('heading', { name: 'Variant 5' })).toBeVisible();
  await page.getByRole('button', { name: 'Yakunlash' }).click();
  await page.getByRole('button', { name: 'Ha, yakunlash' }).click();
  await expect(page.getByText('Variant 5', { exact: true })).toBeVisible();
  await expect(page.getByText('5%')).toBeVisible();
  // Signed out, the ticket's result is the local best.
  expect(await page.evaluate(() => JSON.parse(localStorage.getItem('vektaro_variant_results') ?? 'null'))).toEqual([
    { variant: 5, bestScore: 1, totalQuestions: 20 },
  ]);
});

test('after the machine slept, a reload resumes at the time the screen shows', async ({ page }) => {
  await page.clock.install();
  await openForm(page, 'form=variant&variant=7');
  await expect(position(page)).toHaveText('Savol 1 / 20');
  await page.keyboard.press(`F${rightPlace(ticket(7)[0])}`);
  await expect(page.locator('[data-look="correct"]')).toHaveCount(1);
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
  const shown = await clockSeconds(page);
  // Asleep, no timer fires; on waking the wall clock is ten minutes on and the countdown goes on from where it stood.
  await page.clock.setSystemTime(await page.evaluate(() => Date.now() + 600_000));
  await page.clock.runFor(1000);
  await expect.poll(() => clockSeconds(page)).toBe(shown - 1);
  const storedLeft = await page.evaluate(
    () => (JSON.parse(localStorage.getItem('testState_variant_7') ?? '{}').endsAt - Date.now()) / 1000,
  );
  expect(Math.floor(storedLeft)).toBe(shown - 1);
  await page.clock.resume();
  await page.reload();
  await expect(page.locator('[data-look="correct"]')).toHaveCount(1);
  const resumed = await clockSeconds(page);
  expect(resumed).toBeGreaterThanOrEqual(shown - 3);
  expect(resumed).toBeLessThanOrEqual(shown - 1);
});

test('F5 answers a fifth option and its reload is kept back while the test runs', async ({ page }) => {
  await openForm(page, 'form=variant&variant=1');
  await expect(position(page)).toHaveText('Savol 1 / 20');
  await page.keyboard.press('ArrowRight');
  await expect(position(page)).toHaveText('Savol 2 / 20');
  await expect(page.getByText('F5', { exact: true })).toBeVisible();
  let reloaded = false;
  page.on('framenavigated', () => (reloaded = true));
  // A reload would take this mark away with the old document.
  await page.evaluate(() => Object.assign(window, { __sameDocument: true }));
  await page.keyboard.press('F5');
  await expect(page.locator('[data-look="correct"]')).toHaveCount(1);
  const five = ticket(1)[1].content.uz_lat.options;
  await expect(page.locator('[data-look="incorrect"]')).toHaveCount(five[4].is_correct ? 0 : 1);
  // One more key answered by the same page: the F5 before it started no navigation.
  await page.keyboard.press('ArrowRight');
  await expect(position(page)).toHaveText('Savol 3 / 20');
  expect(await page.evaluate(() => (window as { __sameDocument?: boolean }).__sameDocument)).toBe(true);
  expect(reloaded).toBe(false);
});

test('each form runs a test to its results', async ({ page }) => {
  // Combined: three questions answered by click.
  await openForm(page, 'form=combined&count=3&limit=300');
  for (let i = 0; i < 3; i++) {
    await page.getByRole('button', { name: /^F1/ }).first().click();
    if (i < 2) await page.getByRole('button', { name: 'Keyingi' }).click();
  }
  await expect(page.getByRole('heading', { name: 'Test natijalari' })).toBeVisible();
  await expect(page.getByText('Test (3 ta)', { exact: true })).toBeVisible();

  // Topic: several rows in the grid, finished by the dialog, the topic's name under the heading.
  await openForm(page, 'form=topic&topic=4&name=Imtiyoz%20belgilar');
  await expect(position(page)).toHaveText('Savol 1 / 19');
  await page.keyboard.press('F1');
  await page.getByRole('button', { name: 'Yakunlash' }).click();
  await page.getByRole('button', { name: 'Ha, yakunlash' }).click();
  await expect(page.getByText('Imtiyoz belgilar', { exact: true })).toBeVisible();
  await page.getByRole('button', { name: 'Bosh sahifaga qaytish' }).click();
  await expect(page.getByRole('button', { name: 'Picker' })).toBeVisible();
});

test('a saved state that a smaller pool cannot take up is removed and the run gets the full time', async ({ page }) => {
  await page.goto('/no-such-page');
  const key = 'testState_base_/mistakes_20';
  await page.evaluate(
    (k) =>
      localStorage.setItem(
        k,
        JSON.stringify({
          rawQuestions: [],
          currentQuestion: 1,
          selectedAnswers: {},
          correctAnswers: {},
          revealedQuestions: {},
          endsAt: Date.now() - 1000,
          startedAt: 1,
        }),
      ),
    key,
  );
  await openForm(page, 'form=base&source=/mistakes&pool=5&randomize=false');
  await expect(position(page)).toHaveText('Savol 1 / 5');
  await expect(page.getByTestId('clock')).toHaveText(/^2[45]:\d\d$/);
  const stored = JSON.parse((await page.evaluate((k) => localStorage.getItem(k), key)) ?? '{}');
  const list = JSON.parse((await page.evaluate(() => localStorage.getItem('testQuestions_base_/mistakes_20'))) ?? '{}');
  expect(list.listId).toBe(stored.listId);
  expect(list.rawQuestions).toHaveLength(5);
  expect(stored.startedAt).toBeGreaterThan(1);
});

for (const theme of ['light', 'dark']) {
  test(`test and results screens in the ${theme} theme`, async ({ page }) => {
    await openForm(page, `form=variant&variant=1&theme=${theme}`);
    const records = ticket(1);
    await firstRightSecondWrong(page, records);
    await page.keyboard.press('ArrowLeft');
    await expect(position(page)).toHaveText('Savol 2 / 20');
    await settled(page);
    await page.screenshot({ path: join(shots, `test-${theme}.png`) });
    await page.getByRole('button', { name: 'Izoh' }).click();
    await expect(page.getByRole('dialog')).toBeVisible();
    await settled(page);
    await page.screenshot({ path: join(shots, `explanation-${theme}.png`) });
    // A move closes the sheet: the footer makes it anew for every position.
    await page.keyboard.press('ArrowRight');
    await expect(position(page)).toHaveText('Savol 3 / 20');
    await expect(page.getByRole('dialog')).toHaveCount(0);
    await page.getByRole('button', { name: 'Yakunlash' }).click();
    await page.getByRole('button', { name: 'Ha, yakunlash' }).click();
    await expect(page.getByRole('heading', { name: 'Test natijalari' })).toBeVisible();
    await page.screenshot({ path: join(shots, `results-${theme}.png`) });
    await page.setViewportSize({ width: 400, height: 800 });
    await openForm(page, `form=topic&topic=1&name=Umumiy%20qoidalar&theme=${theme}`);
    await expect(position(page)).toBeVisible();
    await page.screenshot({ path: join(shots, `topic-narrow-${theme}.png`) });
    // At 340 px the Next button keeps only its chevron.
    await expect(page.getByText('Keyingi')).toBeVisible();
    await page.setViewportSize({ width: 340, height: 700 });
    await expect(page.getByText('Keyingi')).toBeHidden();
  });
}
