import { readFileSync } from 'node:fs';
import { type Page } from '@playwright/test';
import { toQuestions } from '../../web/bank/toQuestions';
import { searchEntries, searchQuestions } from '../../web/modes/search/searchFilter';
import { expect, signIn, test, useTheme } from './localService';

const bank = JSON.parse(readFileSync('build/content/barcha-uz-lat.json', 'utf8')) as {
  task_info: { global_id: string };
  content: { uz_lat: { text: string; options: { id: number; text: string; is_correct: boolean }[] } };
}[];

const entries = searchEntries(toQuestions(bank, 'oz', '/images/'));

function pieceOfOneQuestion() {
  for (const { question } of entries) {
    const query = `${question.text.slice(-12)} ${question.answers[0].text.slice(0, 6)}`;
    const found = searchQuestions(entries, query).questions;
    if (found.length === 1 && found[0] === question) return { query, question };
  }
  throw new Error('no question with a piece of its own');
}

const shot = (page: Page, name: string, fullPage = true) =>
  page.screenshot({ path: `build/screens/${name}.png`, fullPage, animations: 'disabled' });

for (const theme of ['light', 'dark'] as const) {
  test(`signed out, the lists and the mistakes test ask to sign in; the hub locks the saved list (${theme})`, async ({
    page,
  }) => {
    await useTheme(page, theme);
    for (const [path, title] of [
      ['/xatolarim', 'Xato savollarim'],
      ['/saqlangan', 'Saqlangan savollar'],
      ['/xatolar-testi', 'Xatolar ustida ishlash'],
    ]) {
      await page.goto(path);
      await expect(page.getByRole('heading', { level: 1, name: title })).toBeVisible();
      await expect(page.getByText("Bu bo'limni ko'rish uchun hisobingizga kiring.")).toBeVisible();
      await expect(page.getByRole('link', { name: 'Kirish', exact: true })).toHaveAttribute('href', '/auth');
    }
    await shot(page, `mistakes-signed-out-${theme}`);
    await page.goto('/bolimlar');
    await expect(page.getByRole('heading', { level: 1, name: "Bo'limlar" })).toBeVisible();
    await expect(page.getByRole('listitem')).toHaveCount(8);
    await expect(page.getByRole('img', { name: 'Kirish talab qilinadi' })).toHaveCount(1);
    await shot(page, `hub-signed-out-${theme}`);
  });

  test(`search finds questions by a part of their text or answers (${theme})`, async ({ page }) => {
    await useTheme(page, theme);
    await page.goto('/qidirish');
    await expect(page.getByText(`${bank.length} ta savol ichidan`)).toBeVisible();
    await expect(page.getByText('Qidirishni boshlang')).toBeVisible();
    const input = page.getByRole('searchbox', { name: 'Savol qidirish' });
    await input.fill('  av ');
    await expect(page.getByText('Kamida 3 ta harf yozing')).toBeVisible();
    await input.fill('zzzq');
    await expect(page.getByText('Hech narsa topilmadi')).toBeVisible();
    // A piece across the end of one question and its first answer, upper-cased: that question alone.
    const { query, question } = pieceOfOneQuestion();
    await input.fill(query.toUpperCase());
    await expect(page.getByRole('status')).toHaveText('1 ta natija');
    await expect(page.getByRole('heading', { level: 2 })).toHaveText(`1. ${question.text}`);
    await expect(page.getByText('Izoh')).toHaveCount(0);
    await input.fill('a');
    await input.fill('ning');
    await expect(page.getByRole('status')).toHaveText('40+ ta natija');
    await expect(page.getByRole('heading', { level: 2 })).toHaveCount(40);
    await shot(page, `search-${theme}`, false);
    await page.getByRole('button', { name: 'Tozalash' }).click();
    await expect(input).toHaveValue('');
    await expect(page.getByText('Qidirishni boshlang')).toBeVisible();
  });
}

// Figures, not a test of speed: one keystroke over the whole bank (goal:
// under 16 ms). The filter alone; the input's own redraw, which the list never
// holds up; the redrawn result list (up to 40 cards), drawn at a lower priority:
// from the input event until the status line and the first card's heading show
// the new results in the document; and the same with the page's layout done.
test('search keystroke timing in Chromium', async ({ page }) => {
  await page.goto('/qidirish');
  await expect(page.getByText(`${bank.length} ta savol ichidan`)).toBeVisible();
  const shownFor = (q: string) => {
    const { questions, more } = searchQuestions(entries, q);
    if (q.trim().length < 3) return { status: 'Kamida 3 ta harf yozing', first: '' };
    if (questions.length === 0) return { status: 'Hech narsa topilmadi', first: '' };
    return { status: `${questions.length}${more ? '+' : ''} ta natija`, first: `1. ${questions[0].text}` };
  };
  // Each query changes what is shown, so its redraw can be seen.
  const queries: string[] = [];
  for (const q of [
    'yol',
    'yo',
    'yoq',
    'ning',
    'zzzq',
    'transport',
    'chorrahada',
    'sariq',
    'belgisi',
    'tezlik',
    'piyoda',
  ]) {
    const last = queries.at(-1);
    if (last === undefined || JSON.stringify(shownFor(last)) !== JSON.stringify(shownFor(q))) queries.push(q);
  }
  const expected = queries.map(shownFor);
  const filterMs = (() => {
    const t0 = performance.now();
    for (let r = 0; r < 20; r++) for (const q of queries) searchQuestions(entries, q);
    return (performance.now() - t0) / (20 * queries.length);
  })();
  const figures = await page.evaluate(
    async ({ queries, expected }) => {
      const input = document.querySelector('input[type="search"]') as HTMLInputElement;
      const main = document.querySelector('main')!;
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
      const shown = (i: number) => {
        const text = main.textContent ?? '';
        const first = main.querySelector('h2')?.textContent ?? '';
        return text.includes(expected[i].status) && first === expected[i].first;
      };
      const urgent: number[] = [];
      const results: number[] = [];
      const laidOut: number[] = [];
      for (let round = 0; round < 3; round++) {
        for (let i = 0; i < queries.length; i++) {
          const t0 = performance.now();
          await new Promise<void>((resolve) => {
            const observer = new MutationObserver(() => {
              if (shown(i)) {
                observer.disconnect();
                results.push(performance.now() - t0);
                void main.getBoundingClientRect();
                void document.documentElement.offsetHeight;
                laidOut.push(performance.now() - t0);
                resolve();
              }
            });
            observer.observe(main, { subtree: true, childList: true, characterData: true });
            setValue.call(input, queries[i]);
            input.dispatchEvent(new Event('input', { bubbles: true }));
            queueMicrotask(() => urgent.push(performance.now() - t0));
          });
        }
      }
      return { urgent, results, laidOut };
    },
    { queries, expected },
  );
  // The list appears after the start card, the minimum-length note or "not found".
  const fromNone = (i: number) => expected[i].first !== '' && (i === 0 || expected[i - 1].first === '');
  const stats = (list: number[]) => {
    const sorted = [...list].sort((a, b) => a - b);
    return `median ${sorted[Math.floor(sorted.length / 2)].toFixed(1)} ms, max ${sorted[sorted.length - 1].toFixed(1)} ms`;
  };
  console.log(
    `search over ${bank.length} questions, per keystroke: filter ${filterMs.toFixed(3)} ms; ` +
      `input redrawn ${stats(figures.urgent)}; result list redrawn ${stats(figures.results)}, ` +
      `with layout ${stats(figures.laidOut)}; a result list drawn where none was, with layout ` +
      `${stats(figures.laidOut.filter((_, k) => fromNone(k % queries.length)))} (goal under 16 ms)`,
  );
});

test.describe('signed in against the local service', () => {
  test.describe.configure({ mode: 'serial' });
  const demo = { email: 'demo@rulmon.test', password: 'demo-parol-1' };
  const stats = JSON.parse(readFileSync('build/content/data/qiyin-savollar.json', 'utf8')) as {
    guruhlar: { ids: string[] }[];
  };
  const byId = new Map(bank.map((r) => [r.task_info.global_id, r]));
  const firstThree = stats.guruhlar[0].ids.slice(0, 3).map((id) => byId.get(id)!);
  const wrongPlace = (r: (typeof bank)[number]) => r.content.uz_lat.options.findIndex((o) => !o.is_correct) + 1;

  test('wrong answers of a test reach the lists, the mistakes test and the hub; a saved one reaches the saved list', async ({
    page,
    connect,
  }) => {
    test.setTimeout(120_000);
    // Page errors are printed, so that a screen that fails can be told from a slow one.
    page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
    page.on('console', (line) => {
      if (line.type() === 'error') console.log(`console error: ${line.text()}`);
    });
    await connect(page);
    await signIn(page, demo.email, demo.password);

    // Three wrong answers in the first difficult block, then finish it.
    await page.goto('/qiyin-savollar');
    await page.getByRole('button', { name: /^1–50/ }).click();
    for (const [i, record] of firstThree.entries()) {
      await expect(page.getByText(`Savol ${i + 1} / 50`)).toBeVisible();
      await page.keyboard.press(`F${wrongPlace(record)}`);
      await expect(page.locator('[data-look="incorrect"]')).toHaveCount(1);
      await page.keyboard.press('ArrowRight');
    }
    await page.getByRole('button', { name: 'Yakunlash' }).click();
    await page.getByRole('button', { name: 'Ha, yakunlash' }).click();
    await expect(page.getByRole('heading', { name: 'Test natijalari' })).toBeVisible();
    await page.getByRole('button', { name: 'Bosh sahifaga qaytish' }).click();
    await expect(page.getByRole('button', { name: /^1–50/ })).toBeVisible();

    await page.goto('/xatolarim');
    await expect(page.getByText('3 ta savol')).toBeVisible();
    const headings = page.getByRole('heading', { level: 2 });
    await expect(headings).toHaveCount(3);
    for (const record of firstThree)
      await expect(page.getByRole('heading', { level: 2, name: record.content.uz_lat.text }).first()).toBeVisible();
    await page.getByRole('button', { name: 'Savolni saqlash' }).first().click();
    await expect(page.getByRole('button', { name: 'Saqlanganlardan olib tashlash' })).toHaveCount(1);
    const saved = (await headings.first().innerText()).replace(/^1\.\s*/, '');

    await page.goto('/xatolar-testi');
    await expect(page.getByText('3 ta savol')).toBeVisible();
    await page.getByRole('button', { name: 'Boshlash' }).click();
    await expect(page.getByText('Savol 1 / 3')).toBeVisible();
    await expect(page.getByTestId('clock')).toHaveText(/^(20:00|19:5\d)$/);
    await page.getByRole('button', { name: 'Chiqish' }).click();
    await expect(page.getByText('3 ta savol')).toBeVisible();

    await page.goto('/saqlangan');
    await expect(page.getByText('1 ta savol')).toBeVisible();
    await expect(page.getByRole('heading', { level: 2 })).toHaveText(`1. ${saved}`);

    await page.goto('/bolimlar');
    await expect(page.getByRole('link', { name: /Xato savollarim/ }).getByRole('img', { name: '3 ta' })).toBeVisible();
    await expect(
      page.getByRole('link', { name: /Saqlangan savollar/ }).getByRole('img', { name: '1 ta' }),
    ).toBeVisible();
    await expect(page.getByRole('img', { name: 'Kirish talab qilinadi' })).toHaveCount(0);

    // The same screens in both themes, for looking at.
    for (const theme of ['light', 'dark'] as const) {
      await page.evaluate((value) => localStorage.setItem('vektaro_theme', value), theme);
      for (const [path, ready] of [
        ['/xatolarim', 'Saqlanganlardan olib tashlash'],
        ['/saqlangan', '1 ta savol'],
        ['/xatolar-testi', '3 ta savol'],
        ['/qiyin-savollar', '1–50'],
        ['/bolimlar', "Bo'limlar"],
      ]) {
        await page.goto(path);
        await expect(page.getByText(ready).or(page.getByLabel(ready)).first()).toBeVisible();
        await shot(page, `signed-in${path.replace('/', '-')}-${theme}`);
      }
    }

    // One off the wrong list, then the rest all at once.
    await page.goto('/xatolarim');
    await page.getByRole('button', { name: "Ro'yxatdan olib tashlash" }).first().click();
    await expect(page.getByText('2 ta savol')).toBeVisible();
    await page.getByRole('button', { name: 'Tozalash' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Tozalash' }).click();
    await expect(page.getByText("Hozircha xato javob yo'q")).toBeVisible();
    await expect(page.getByText("Xatolar ro'yxati tozalandi")).toBeVisible();
    for (const theme of ['light', 'dark'] as const) {
      await page.evaluate((value) => localStorage.setItem('vektaro_theme', value), theme);
      await page.goto('/xatolarim');
      await expect(page.getByText("Hozircha xato javob yo'q")).toBeVisible();
      await shot(page, `signed-in-xatolarim-empty-${theme}`);
    }
    await page.goto('/bolimlar');
    await expect(
      page.getByRole('link', { name: /Saqlangan savollar/ }).getByRole('img', { name: '1 ta' }),
    ).toBeVisible();
    await expect(page.getByRole('link', { name: /Xato savollarim/ }).getByRole('img')).toHaveCount(0);
  });
});
