// The wrong list against the local service: filled from the learner's
// recorded answers, cleared as a whole after the confirmation.
import { readFileSync } from 'node:fs';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, inject, it, vi } from 'vitest';
import { AuthProvider } from '../../account/AuthProvider';
import { getBackendClient } from '../../account/backendClient';
import { countQuestionState, recordAnswers, toggleSaved } from '../../engine/questionState';
import { LanguageProvider } from '../../shell/language';
import { SavedWrongList } from './SavedWrongList';

vi.mock('../../shell/toast', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));
const { toast } = await import('../../shell/toast');

const service = inject('localService');
const bank = readFileSync('build/content/barcha-uz-lat.json', 'utf8');

/** The page's own files come from the content build; everything else goes out. */
function serveBank() {
  const real = globalThis.fetch;
  vi.stubGlobal('fetch', (input: RequestInfo | URL, init?: RequestInit) =>
    String(input).startsWith('/barcha-uz-lat.json') ? Promise.resolve(new Response(bank)) : real(input, init),
  );
}

afterEach(() => vi.unstubAllGlobals());

describe.runIf(service)('wrong list with the local service', async () => {
  const { signedInLearner, stored } = await import('../../../service/tests/learners');
  const signInNewLearner = async () => signedInLearner(await getBackendClient());

  it('lists the wrong questions most wrong first and clears them all, keeping the saved mark', async () => {
    const learner = await signInNewLearner();
    serveBank();
    await recordAnswers([
      { globalId: 't_1_q_2', isCorrect: false },
      { globalId: 't_1_q_3', isCorrect: false },
      { globalId: 't_1_q_4', isCorrect: true },
    ]);
    await recordAnswers([{ globalId: 't_1_q_3', isCorrect: false }]);
    expect(await toggleSaved('t_1_q_2')).toBe(true);

    render(
      <MemoryRouter>
        <AuthProvider>
          <LanguageProvider>
            <SavedWrongList mode="wrong" />
          </LanguageProvider>
        </AuthProvider>
      </MemoryRouter>,
    );
    expect(await screen.findByText('2 ta savol', {}, { timeout: 10_000 })).toBeInTheDocument();
    const bankQuestions = JSON.parse(bank) as {
      task_info: { global_id: string };
      content: { uz_lat: { text: string } };
    }[];
    const textOf = (id: string) => bankQuestions.find((q) => q.task_info.global_id === id)!.content.uz_lat.text;
    expect(screen.getAllByRole('heading', { level: 2 }).map((h) => h.textContent)).toEqual([
      `1. ${textOf('t_1_q_3')}`,
      `2. ${textOf('t_1_q_2')}`,
    ]);
    expect(localStorage.getItem('list-count:wrong')).toBe('2');

    await userEvent.click(screen.getByRole('button', { name: 'Tozalash' }));
    await userEvent.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Tozalash' }));
    expect(await screen.findByText("Hozircha xato javob yo'q")).toBeInTheDocument();
    expect(toast.success).toHaveBeenCalledWith("Xatolar ro'yxati tozalandi");
    // Clearing leaves the remembered size until the next load.
    expect(localStorage.getItem('list-count:wrong')).toBe('2');
    const rows = await stored<{ global_id: string; saved: boolean; wrong_count: number }>(
      'select global_id, saved, wrong_count from public.user_question_state where user_id = $1 order by global_id',
      [learner.id],
    );
    expect(rows).toEqual([
      { global_id: 't_1_q_2', saved: true, wrong_count: 0 },
      { global_id: 't_1_q_3', saved: false, wrong_count: 0 },
      { global_id: 't_1_q_4', saved: false, wrong_count: 0 },
    ]);
    await waitFor(async () => expect(await countQuestionState()).toEqual({ wrong: 0, saved: 1 }));
  });
});
