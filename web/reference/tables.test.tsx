// The penalty table and the memorisation tables in each interface language.
import { render, screen, within } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { describe, expect, it, vi } from 'vitest';
import type { InterfaceLanguage } from '../shell/language';

vi.mock('../account/AuthProvider', () => ({
  useAuth: () => ({ user: null, profile: null, isLoading: false }),
}));
const { LanguageProvider } = await import('../shell/language');
const { Avtodrom } = await import('./Avtodrom');
const { YodlashKerak } = await import('./YodlashKerak');
const { YodlashKerakMavzu } = await import('./YodlashKerakMavzu');

function show(path: string, language: InterfaceLanguage, entries: string[] = [path]) {
  localStorage.setItem('language', language);
  const router = createMemoryRouter(
    [
      { path: '/avtodrom', element: <Avtodrom /> },
      { path: '/yodlash-kerak', element: <YodlashKerak /> },
      { path: '/yodlash-kerak/:mavzu', element: <YodlashKerakMavzu /> },
      { path: '*', element: <p>other</p> },
    ],
    { initialEntries: entries, initialIndex: entries.length - 1 },
  );
  render(
    <LanguageProvider>
      <RouterProvider router={router} />
    </LanguageProvider>,
  );
  return router;
}

const sectionCounts = (unit: string) =>
  screen
    .getAllByRole('region')
    .map((section) => [
      within(section).getByRole('heading', { level: 2 }).textContent,
      within(section).getAllByRole('listitem').length,
      within(section).getByText(new RegExp(`^\\d+ ${unit}$`)).textContent,
    ]);

describe('penalty table', () => {
  it.each([
    [
      'uz-lat',
      ['Kichik xatolik', "O'rta xatolik", "Qo'pol xatolik"],
      'ta',
      'ball',
      "Kichik, o'rta va qo'pol xatoliklar — jami 32 ta",
      'har 5 soniya uchun',
    ],
    [
      'uz',
      ['Кичик хатолик', 'Ўрта хатолик', 'Қўпол хатолик'],
      'та',
      'балл',
      'Кичик, ўрта ва қўпол хатоликлар — жами 32 та',
      'ҳар 5 сония учун',
    ],
    [
      'ru',
      ['Мелкая ошибка', 'Средняя ошибка', 'Грубая ошибка'],
      'шт',
      'балл',
      'Мелкие, средние и грубые ошибки — всего 32 шт',
      'за каждые 5 секунд',
    ],
  ] as const)('%s: 9, 13 and 10 faults, the total, the notes', (language, levels, unit, points, description, note) => {
    show('/avtodrom', language);
    expect(sectionCounts(unit)).toEqual([
      [levels[0], 9, `9 ${unit}`],
      [levels[1], 13, `13 ${unit}`],
      [levels[2], 10, `10 ${unit}`],
    ]);
    expect(screen.getByText(description)).toBeInTheDocument();
    expect(screen.getByText(note)).toBeInTheDocument();
    // Only faults 8 and 22 carry a note; 25 is the one gross fault of 50 points.
    const rows = screen.getAllByRole('listitem');
    const noted = rows
      .filter((row) => row.querySelectorAll('.text-xs').length > 0)
      .map((row) => row.firstElementChild!.textContent);
    expect(noted).toEqual(['8', '22']);
    const gross = within(screen.getAllByRole('region')[2])
      .getAllByText(new RegExp(`^\\d+ ${points}$`))
      .map((b) => b.textContent);
    expect(gross).toEqual([...Array(2).fill(`100 ${points}`), `50 ${points}`, ...Array(7).fill(`100 ${points}`)]);
  });
});

describe('memorisation tables', () => {
  it.each([
    ['uz-lat', 'ta', 'Tezlik chegaralari'],
    ['uz', 'та', 'Тезлик чегаралари'],
    ['ru', 'шт', 'Ограничения скорости'],
  ] as const)('%s: 9 topics with their row counts, each a link to its topic', (language, unit, first) => {
    show('/yodlash-kerak', language);
    const links = screen.getAllByRole('link').filter((a) => a.getAttribute('href')?.startsWith('/yodlash-kerak/'));
    expect(links.map((a) => a.textContent!.match(/(\d+) \S+$/)![0])).toEqual(
      [10, 4, 7, 4, 5, 8, 3, 4, 7].map((n) => `${n} ${unit}`),
    );
    expect(links[0]).toHaveAttribute('href', '/yodlash-kerak/tezlik');
    expect(links[0]).toHaveTextContent(first);
  });

  it.each([
    ['uz-lat', 'Tezlik chegaralari', 'Yengil avtomobillar', '100 km/soat', '150–300 m'],
    ['uz', 'Тезлик чегаралари', 'Енгил автомобиллар', '100 км/соат', '150–300 м'],
    ['ru', 'Ограничения скорости', 'Легковые автомобили', '100 км/ч', '150–300 м'],
  ] as const)('%s: a topic shows its groups, labels and values with units', (language, title, label, badge, range) => {
    show('/yodlash-kerak/tezlik', language);
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent(title);
    const groups = screen.getAllByRole('region');
    expect(groups.map((g) => within(g).getAllByRole('listitem').length)).toEqual([7, 3]);
    const firstRow = within(groups[0]).getAllByRole('listitem')[0];
    expect(firstRow).toHaveTextContent(label);
    expect(within(firstRow).getByText(badge)).toBeInTheDocument();
    expect(document.title).toBe(
      `${title} — ${language === 'ru' ? 'Нужно запомнить' : language === 'uz' ? 'Ёдлаш керак' : 'Yodlash kerak'} | Rulmon`,
    );

    document.body.innerHTML = '';
    show('/yodlash-kerak/avariya-belgisi', language);
    expect(screen.getByText(range)).toBeInTheDocument();
  });

  it.each(['nomalum', 'Tezlik'])('an unknown topic id (%s) replaces the entry with the list', async (id) => {
    const router = show(`/yodlash-kerak/${id}`, 'uz-lat', ['/', `/yodlash-kerak/${id}`]);
    await screen.findByText('Tezlik chegaralari');
    expect(router.state.location.pathname).toBe('/yodlash-kerak');
    expect(router.state.historyAction).toBe('REPLACE');
  });

  it('the back button of a topic opened directly goes to the list', async () => {
    const router = show('/yodlash-kerak/shina', 'uz-lat');
    screen.getByRole('button', { name: 'Orqaga' }).click();
    await screen.findByText('Tezlik chegaralari');
    expect(router.state.location.pathname).toBe('/yodlash-kerak');
  });
});
