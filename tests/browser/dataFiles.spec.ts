import { readdirSync } from 'node:fs';
import { join, sep } from 'node:path';
import { test, expect } from './backend';

// The gzip copies in the page build against the requests of the page that reads the question files.
const dist = join(process.cwd(), 'dist');
const copiesInBuild = () =>
  readdirSync(dist, { recursive: true, encoding: 'utf8' })
    .filter((file) => file.endsWith('.gz'))
    .map((file) => `/${file.split(sep).join('/')}`)
    .sort();

const corpusFiles = { 'uz-lat': '/barcha-uz-lat.json', uz: '/barcha-uz-cyr.json', ru: '/barcha-ru.json' };

test('the page build holds a gzip copy only of a file the page reads through it', async ({ page }) => {
  const requested: string[] = [];
  page.on('request', (request) => {
    const { pathname, search } = new URL(request.url());
    if (/\.json(\.gz)?$/.test(pathname)) requested.push(pathname + search);
  });
  await page.goto('/');
  // In each language the search screen loads that language's bank through the corpus loader.
  for (const [language, file] of Object.entries(corpusFiles)) {
    await page.evaluate((l) => localStorage.setItem('language', l), language);
    await Promise.all([
      page.waitForResponse((response) => new URL(response.url()).pathname === file),
      page.goto('/qidirish'),
    ]);
  }
  // A random test reads the whole bank.
  await page.evaluate(() => localStorage.setItem('language', 'uz-lat'));
  await page.goto('/test-ishlash');
  await page.getByRole('button', { name: 'Testni boshlash' }).click();
  await expect(page.getByTestId('clock')).toBeVisible();

  expect(requested).toEqual(expect.arrayContaining(Object.values(corpusFiles).map((file) => `${file}?v=dev`)));
  expect(copiesInBuild()).toEqual([...new Set(requested.filter((path) => path.endsWith('.gz')))].sort());
});
