import { render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, expect, it, vi } from 'vitest';

vi.mock('../account/AuthProvider', () => ({
  useAuth: () => ({ user: null, profile: null, isLoading: false }),
}));
const { LanguageProvider } = await import('../shell/language');
const { Belgilar } = await import('./Belgilar');

afterEach(() => vi.unstubAllGlobals());

it('a failed load shows the nothing-found text with the empty search and writes the console line', async () => {
  vi.stubGlobal('fetch', vi.fn().mockRejectedValue(new TypeError('Failed to fetch')));
  const log = vi.spyOn(console, 'error').mockImplementation(() => {});
  render(
    <MemoryRouter initialEntries={['/belgilar']}>
      <LanguageProvider>
        <Belgilar />
      </LanguageProvider>
    </MemoryRouter>,
  );
  expect(screen.getByRole('status')).toBeInTheDocument();
  expect(await screen.findByText(`"" bo'yicha hech narsa topilmadi`)).toBeInTheDocument();
  expect(screen.getByText("Yangi yo'l belgilari 2025 — 0 ta belgi")).toBeInTheDocument();
  expect(log).toHaveBeenCalledWith('Error loading signs:', expect.any(TypeError));
});
