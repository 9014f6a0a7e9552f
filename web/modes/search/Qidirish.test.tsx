import { configure, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { clearCorpusCache } from '../../bank/corpus';
import { record } from '../records.testing';

// Guards against a hang, not measures of speed: these screens render slowly under load.
vi.setConfig({ testTimeout: 30_000 });
configure({ asyncUtilTimeout: 10_000 });

vi.mock('../../account/AuthProvider', () => ({ useAuth: () => ({ user: null }) }));
const { LanguageProvider } = await import('../../shell/language');
const { Qidirish } = await import('./Qidirish');

const view = () => (
  <MemoryRouter>
    <LanguageProvider>
      <Qidirish />
    </LanguageProvider>
  </MemoryRouter>
);

afterEach(() => {
  vi.unstubAllGlobals();
  clearCorpusCache();
});

describe('search screen', () => {
  it('searches the loaded bank and shows the count, the cards and the clear button', async () => {
    vi.stubGlobal(
      'fetch',
      async () => new Response(JSON.stringify([record('t_1_q_1', 'Chorrahada kim oldin'), record('t_1_q_2')])),
    );
    render(view());
    expect(screen.getByRole('status')).toHaveTextContent('Savollar yuklanmoqda…');
    expect(await screen.findByText('2 ta savol ichidan')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('searchbox', { name: 'Savol qidirish' }));
    await userEvent.paste('CHORRA');
    expect(await screen.findByRole('status')).toHaveTextContent('1 ta natija');
    expect(screen.getByRole('heading', { level: 2 })).toHaveTextContent('1. Chorrahada kim oldin');
    await userEvent.click(screen.getByRole('button', { name: 'Tozalash' }));
    expect(screen.getByText('Qidirishni boshlang')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Tozalash' })).toBeNull();
  });

  it('draws every matching card of a list that appears, in bank order', async () => {
    const ids = Array.from({ length: 9 }, (_, i) => `t_1_q_${i + 1}`);
    vi.stubGlobal('fetch', async () => new Response(JSON.stringify(ids.map((id) => record(id, `Chorraha ${id}`)))));
    render(view());
    expect(await screen.findByText('9 ta savol ichidan')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('searchbox', { name: 'Savol qidirish' }));
    await userEvent.paste('chorraha');
    expect(await screen.findByRole('status')).toHaveTextContent('9 ta natija');
    await expect
      .poll(() => screen.queryAllByRole('heading', { level: 2 }).map((h) => h.textContent))
      .toEqual(ids.map((id, i) => `${i + 1}. Chorraha ${id}`));
  });

  it('with a bank that cannot be loaded shows 0 and finds nothing', async () => {
    vi.stubGlobal('fetch', async () => new Response('', { status: 404 }));
    render(view());
    expect(await screen.findByText('0 ta savol ichidan')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('searchbox', { name: 'Savol qidirish' }));
    await userEvent.paste('savol');
    expect(await screen.findByText('Hech narsa topilmadi')).toBeInTheDocument();
  });
});
