import { render, screen, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { describe, expect, it } from 'vitest';
import { LanguageProvider } from '../language';
import { HomeSections, SectionCatalogue } from './sectionCatalogue';
import { SectionGrid, type SectionGridProps } from './SectionGrid';

function grid(props: SectionGridProps) {
  render(
    <MemoryRouter>
      <LanguageProvider>
        <SectionGrid {...props} />
      </LanguageProvider>
    </MemoryRouter>,
  );
}

const link = (name: string) => screen.getByRole('link', { name: new RegExp(name) });
const markers = (name: string) =>
  within(link(name))
    .queryAllByRole('img')
    .map((marker) => marker.getAttribute('aria-label'));

describe('SectionGrid', () => {
  it('links every catalogue entry in order', () => {
    grid({ items: SectionCatalogue, showDescription: true });
    expect(screen.getAllByRole('link').map((a) => a.getAttribute('href'))).toEqual([
      '/xatolar-testi',
      '/xatolarim',
      '/saqlangan',
      '/qidirish',
      '/belgilar',
      '/avtodrom',
      '/yodlash-kerak',
      '/qiyin-savollar',
    ]);
    expect(link('Savol qidirish')).toHaveTextContent("1275 ta savol ichidan matn bo'yicha izlang");
  });

  it.each([
    [0, []],
    [99, ['99 ta']],
    [100, ['100 ta']],
  ])('a count of %d gives the markers %j', (count, expected) => {
    grid({ items: SectionCatalogue, badges: { '/xatolarim': count }, signedIn: true });
    expect(markers('Xato savollarim')).toEqual(expected);
    if (count) expect(link('Xato savollarim')).toHaveTextContent(count > 99 ? '99+' : String(count));
  });

  it.each([
    [false, ['Kirish talab qilinadi']],
    [true, ['7 ta']],
    [undefined, ['7 ta']],
  ])('saved questions with signedIn %j shows %j', (signedIn, expected) => {
    grid({ items: SectionCatalogue, badges: { '/saqlangan': 7 }, signedIn });
    expect(markers('Saqlangan savollar')).toEqual(expected);
  });

  it('the home sections show no markers while signed out and no descriptions', () => {
    grid({ items: HomeSections, signedIn: false });
    expect(screen.getAllByRole('link').map((a) => a.getAttribute('href'))).toEqual([
      '/real-imtihon',
      '/xatolar-testi',
      '/qiyin-savollar',
    ]);
    expect(screen.queryAllByRole('img')).toEqual([]);
    expect(screen.queryByText('Imtihon shartlarida test ishlang')).toBeNull();
  });
});
