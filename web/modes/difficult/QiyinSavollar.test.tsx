import { act, configure, render, screen } from '@testing-library/react';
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
const { QiyinSavollar } = await import('./QiyinSavollar');

const group = (n: number, ids: string[], jami: number) => ({
  n,
  dan: (n - 1) * 50 + 1,
  gacha: n * 50,
  ort: 0,
  max: 0,
  min: 0,
  jami,
  ids,
});
const stats = {
  sana: '2026-09-06',
  jamiUser: 278,
  guruhSoni: 5,
  guruhHajmi: 50,
  guruhlar: [group(1, ['t_1_q_3', 'unknown', 't_1_q_1'], 1570), group(2, ['t_1_q_2'], 1163)],
};

/** The statistics with one field of the first group changed. */
const withGroup = (change: object) => () =>
  Promise.resolve(
    new Response(JSON.stringify({ ...stats, guruhlar: [{ ...stats.guruhlar[0], ...change }, stats.guruhlar[1]] })),
  );

/** Serves the statistics file (or a failure) and the Uzbek Latin bank. */
function serve(statsResponse: () => Promise<Response>) {
  const fetch = vi.fn(async (url: string) => {
    if (url === '/data/qiyin-savollar.json') return statsResponse();
    if (url.startsWith('/barcha-uz-lat.json'))
      return new Response(JSON.stringify(['t_1_q_1', 't_1_q_2', 't_1_q_3'].map((id) => record(id))));
    return new Response('', { status: 404 });
  });
  vi.stubGlobal('fetch', fetch);
  return fetch;
}

const view = () => (
  <MemoryRouter>
    <LanguageProvider>
      <QiyinSavollar />
    </LanguageProvider>
  </MemoryRouter>
);

afterEach(() => {
  vi.unstubAllGlobals();
  clearCorpusCache();
});

describe('difficult-question blocks', () => {
  it('reads "…" and shows five placeholder rows until the statistics arrive, then fills in the figures', async () => {
    let answer!: (r: Response) => void;
    serve(() => new Promise((resolve) => (answer = resolve)));
    render(view());
    expect(screen.getByText(/Foydalanuvchilar bu … ta savolda jami … marta xato qilgan/)).toBeInTheDocument();
    expect(screen.getByRole('status')).toHaveTextContent('Yuklanmoqda');
    expect(screen.getByRole('status').querySelectorAll('.animate-pulse')).toHaveLength(5);
    await act(async () => answer(new Response(JSON.stringify(stats))));
    expect(screen.getByText(/Foydalanuvchilar bu 250 ta savolda jami 2733 marta xato qilgan/)).toBeInTheDocument();
    const rows = screen.getAllByRole('button', { name: /–/ });
    expect(rows.map((r) => r.textContent)).toEqual([
      '11–503 ta savol · 1570 marta xato qilingan',
      '251–1001 ta savol · 1163 marta xato qilingan',
    ]);
  });

  it.each([
    ['a failing status', () => Promise.resolve(new Response('', { status: 500 }))],
    ['a network failure', () => Promise.reject(new TypeError('Failed to fetch'))],
    ['content that does not parse', () => Promise.resolve(new Response('{"guruhlar": ['))],
    ['a file without groups', () => Promise.resolve(new Response(JSON.stringify({ ...stats, guruhlar: null })))],
    [
      'a group without ids',
      () => Promise.resolve(new Response(JSON.stringify({ ...stats, guruhlar: [stats.guruhlar[0], { n: 2 }] }))),
    ],
    ['a null group', () => Promise.resolve(new Response(JSON.stringify({ ...stats, guruhlar: [null] })))],
    ['a group whose number is an object', withGroup({ n: { raqam: 1 } })],
    ['a group whose first rank is a text', withGroup({ dan: '1' })],
    ['a group without its last rank', withGroup({ gacha: undefined })],
    ['a group whose total is a list', withGroup({ jami: [1570] })],
    ['a group with an id that is no text', withGroup({ ids: ['t_1_q_3', { id: 't_1_q_1' }] })],
    [
      'a group count that is an object',
      () => Promise.resolve(new Response(JSON.stringify({ ...stats, guruhSoni: {} }))),
    ],
  ])('shows the failure card after %s', async (_, response) => {
    serve(response);
    render(view());
    expect(await screen.findByText("Ma'lumotni yuklab bo'lmadi. Sahifani yangilang.")).toBeInTheDocument();
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('starts a block at once: its questions in the given order, unknown ones skipped, one minute each', async () => {
    serve(() => Promise.resolve(new Response(JSON.stringify(stats))));
    render(view());
    await userEvent.click(await screen.findByRole('button', { name: /^1–50/ }));
    expect(await screen.findByText('Savol t_1_q_3')).toBeInTheDocument();
    expect(screen.getByRole('heading', { level: 1, name: 'Qiyin savollar 1–50' })).toBeInTheDocument();
    expect(screen.getByTestId('clock')).toHaveTextContent('03:00');
    await userEvent.keyboard('{ArrowRight}');
    expect(await screen.findByText('Savol t_1_q_1')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Chiqish' }));
    expect(await screen.findByRole('button', { name: /^51–100/ })).toBeInTheDocument();
  });
});
