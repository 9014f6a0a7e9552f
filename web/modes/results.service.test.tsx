// The mistakes test and a difficult block, finished by a signed-in learner
// against the local service, store their results under 98 and 96.
import { readFileSync } from 'node:fs';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { ReactNode } from 'react';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, inject, it, vi } from 'vitest';
import { AuthProvider } from '../account/AuthProvider';
import { getBackendClient } from '../account/backendClient';
import { clearCorpusCache } from '../bank/corpus';
import { recordAnswers } from '../engine/questionState';
import { LanguageProvider } from '../shell/language';
import { QiyinSavollar } from './difficult/QiyinSavollar';
import { XatolarTesti } from './mistakes/XatolarTesti';

const service = inject('localService');
const bank = readFileSync('build/content/barcha-uz-lat.json', 'utf8');
const stats = {
  sana: '',
  jamiUser: 1,
  guruhSoni: 5,
  guruhHajmi: 50,
  guruhlar: [{ n: 1, dan: 1, gacha: 50, ort: 0, max: 0, min: 0, jami: 7, ids: ['t_1_q_3'] }],
};

/** The page's own files; everything else goes to the service. */
function servePageFiles() {
  const real = globalThis.fetch;
  vi.stubGlobal('fetch', (input: RequestInfo | URL, init?: RequestInit) => {
    const url = String(input);
    if (url.startsWith('/barcha-uz-lat.json')) return Promise.resolve(new Response(bank));
    if (url === '/data/qiyin-savollar.json') return Promise.resolve(new Response(JSON.stringify(stats)));
    return real(input, init);
  });
}

const inApp = (screenNode: ReactNode) => (
  <MemoryRouter>
    <AuthProvider>
      <LanguageProvider>{screenNode}</LanguageProvider>
    </AuthProvider>
  </MemoryRouter>
);

async function answerFirstAndFinish() {
  await userEvent.click(await screen.findByRole('button', { name: /F1/ }, { timeout: 10_000 }));
  await userEvent.click(screen.getByRole('button', { name: 'Yakunlash' }));
  await userEvent.click(await screen.findByRole('button', { name: 'Ha, yakunlash' }));
  expect(await screen.findByRole('heading', { name: 'Test natijalari' })).toBeInTheDocument();
}

afterEach(() => {
  vi.unstubAllGlobals();
  clearCorpusCache();
});

describe.runIf(service)('results of the identifier tests', async () => {
  const { signedInLearner, stored } = await import('../../service/tests/learners');
  const signInNewLearner = async () => signedInLearner(await getBackendClient());
  const variants = (userId: string) =>
    stored<{ variant: number; total_questions: number }>(
      'select variant, total_questions from public.test_results where user_id = $1',
      [userId],
    );

  it('the mistakes test stores under 98', async () => {
    const learner = await signInNewLearner();
    servePageFiles();
    await recordAnswers([
      { globalId: 't_1_q_1', isCorrect: false },
      { globalId: 't_1_q_2', isCorrect: false },
    ]);
    render(inApp(<XatolarTesti />));
    await userEvent.click(await screen.findByRole('button', { name: 'Boshlash' }, { timeout: 10_000 }));
    await answerFirstAndFinish();
    await waitFor(async () => expect(await variants(learner.id)).toEqual([{ variant: 98, total_questions: 2 }]));
  });

  it('a difficult block stores under 96', async () => {
    const learner = await signInNewLearner();
    servePageFiles();
    render(inApp(<QiyinSavollar />));
    await userEvent.click(await screen.findByRole('button', { name: /^1–50/ }, { timeout: 10_000 }));
    await answerFirstAndFinish();
    await waitFor(async () => expect(await variants(learner.id)).toEqual([{ variant: 96, total_questions: 1 }]));
  });
});
