import { act, configure, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { record } from '../records.testing';

// Guards against a hang, not measures of speed: these screens render slowly under load.
vi.setConfig({ testTimeout: 30_000 });
configure({ asyncUtilTimeout: 10_000 });

const auth = vi.hoisted(() => ({ user: { id: 'a' } as { id: string } | null }));
vi.mock('../../account/AuthProvider', () => ({ useAuth: () => ({ user: auth.user }) }));
vi.mock('../../engine/questionState', async (original) => ({
  ...(await original<typeof import('../../engine/questionState')>()),
  fetchWrongIds: vi.fn(),
  ensureSavedLoaded: vi.fn(async () => new Set()),
}));
vi.mock('../idPool', () => ({ recordsForIds: vi.fn(async (ids: string[]) => ids.map((id) => record(id))) }));

const { fetchWrongIds } = await import('../../engine/questionState');
const { LanguageProvider } = await import('../../shell/language');
const { XatolarTesti } = await import('./XatolarTesti');

const view = () => (
  <MemoryRouter>
    <LanguageProvider>
      <XatolarTesti />
    </LanguageProvider>
  </MemoryRouter>
);
const STATE_KEY = 'testState_base_/mistakes_20';

beforeEach(() => {
  auth.user = { id: 'a' };
});
afterEach(() => vi.clearAllMocks());

describe('mistakes test screen', () => {
  it('asks a signed-out learner to sign in, without asking the service', () => {
    auth.user = null;
    render(view());
    expect(screen.getByText("Bu bo'limni ko'rish uchun hisobingizga kiring.")).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Kirish' })).toHaveAttribute('href', '/auth');
    expect(fetchWrongIds).not.toHaveBeenCalled();
  });

  it('shows a spinner while the list loads, then the empty card', async () => {
    let answer!: (ids: string[]) => void;
    vi.mocked(fetchWrongIds).mockReturnValueOnce(new Promise((resolve) => (answer = resolve)));
    render(view());
    expect(screen.getByRole('status')).toHaveTextContent('Yuklanmoqda');
    expect(fetchWrongIds).toHaveBeenCalledWith(20);
    await act(async () => answer([]));
    expect(screen.getByText("Xato javob yo'q")).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Test ishlash' })).toHaveAttribute('href', '/test-ishlash');
  });

  it('starts a 1,200-second test of the listed questions under result 98 and comes back on exit', async () => {
    vi.mocked(fetchWrongIds).mockResolvedValue(['t_3_q_1', 't_1_q_2', 't_2_q_5']);
    render(view());
    expect(await screen.findByText('3 ta savol')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Boshlash' }));
    expect(await screen.findByText('Savol t_3_q_1')).toBeInTheDocument();
    expect(screen.getByRole('heading', { level: 1, name: 'Xatolar ustida ishlash' })).toBeInTheDocument();
    expect(screen.getByTestId('clock')).toHaveTextContent('20:00');
    // The test asked for the list again.
    expect(fetchWrongIds).toHaveBeenCalledTimes(2);
    await userEvent.click(screen.getByRole('button', { name: 'Chiqish' }));
    expect(await screen.findByText('3 ta savol')).toBeInTheDocument();
    expect(fetchWrongIds).toHaveBeenCalledTimes(2);
  });

  it('with fewer than 20 questions starts again with the full time, not the clock of an earlier run', async () => {
    const ids = ['t_1_q_1', 't_1_q_2'];
    localStorage.setItem(
      STATE_KEY,
      JSON.stringify({
        rawQuestions: ids.map((id) => record(id)),
        currentQuestion: 2,
        selectedAnswers: { 1: 2 },
        correctAnswers: { 1: false },
        revealedQuestions: { 1: true },
        endsAt: Date.now() + 30_000,
        startedAt: Date.now() - 600_000,
        lang: 'oz',
      }),
    );
    vi.mocked(fetchWrongIds).mockResolvedValue(ids);
    render(view());
    await userEvent.click(await screen.findByRole('button', { name: 'Boshlash' }));
    expect(await screen.findByText('Savol t_1_q_1')).toBeInTheDocument();
    expect(screen.getByTestId('clock')).toHaveTextContent(/^(20:00|19:59)$/);
    expect(document.querySelectorAll('[data-look="incorrect"], [data-look="correct"]')).toHaveLength(0);
    const stored = JSON.parse(localStorage.getItem(STATE_KEY) ?? '{}') as { endsAt?: number; selectedAnswers?: object };
    expect(stored.selectedAnswers ?? {}).toEqual({});
    expect(stored.endsAt ?? Infinity).toBeGreaterThan(Date.now() + 1_190_000);
  });
});
