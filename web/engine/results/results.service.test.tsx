// The results store while a learner is signed in, against the local service.
import type { ReactNode } from 'react';
import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, inject, it, vi } from 'vitest';
import { AuthProvider, useAuth } from '../../account/AuthProvider';
import { getBackendClient } from '../../account/backendClient';
import { useTestResults } from './useTestResults';
import { VARIANT_RESULTS_KEY } from './localResults';

import type { PageLearner } from '../../../service/tests/learners';

const service = inject('localService');

describe.runIf(service)('online results', async () => {
  const { signedInLearner, stored } = await import('../../../service/tests/learners');
  let learner: PageLearner;

  beforeEach(async () => {
    learner = await signedInLearner(await getBackendClient());
  });

  async function start() {
    const wrapper = ({ children }: { children: ReactNode }) => <AuthProvider>{children}</AuthProvider>;
    const hook = renderHook(() => ({ ...useTestResults(), user: useAuth().user }), { wrapper });
    await waitFor(() => expect(hook.result.current.user?.id).toBe(learner.id));
    return hook;
  }

  const rows = () =>
    stored<{ variant: number; correct_answers: number; total_questions: number; time_taken_seconds: number | null }>(
      'select variant, correct_answers, total_questions, time_taken_seconds from public.test_results where user_id = $1 order by id',
      [learner.id],
    );

  it('stores the real number of questions, so a 15-question ticket and a topic can pass', async () => {
    const hook = await start();
    const save = hook.result.current.saveTestResult;
    await act(async () => {
      expect(await save(64, 14, 15, 12.5)).toEqual({ success: true });
      expect(await save(5, 54, 59, 7300.4)).toEqual({ success: true });
      expect(await save(97, 17, 20, -3)).toEqual({ success: true });
      expect(await save(98, 3, 4)).toEqual({ success: true });
    });
    expect(await rows()).toEqual([
      { variant: 64, correct_answers: 14, total_questions: 15, time_taken_seconds: 13 },
      { variant: 5, correct_answers: 54, total_questions: 59, time_taken_seconds: 7200 },
      { variant: 97, correct_answers: 17, total_questions: 20, time_taken_seconds: 0 },
      { variant: 98, correct_answers: 3, total_questions: 4, time_taken_seconds: null },
    ]);
    const { getVariantStatus } = hook.result.current;
    expect([64, 5, 97, 98, 1].map(getVariantStatus)).toEqual(['success', 'success', 'failed', 'failed', 'default']);
    // Signed in, the local list is neither written nor read.
    expect(localStorage.getItem(VARIANT_RESULTS_KEY)).toBeNull();
  });

  it.each([
    [0, 10, 20, 'Invalid variant'],
    [101, 10, 20, 'Invalid variant'],
    [2.5, 10, 20, 'Invalid variant'],
    [5, 21, 20, 'Invalid score'],
    [5, -1, 20, 'Invalid score'],
    [31, 100, 1275, 'Invalid score'],
    [5, 1, 0, 'Invalid score'],
  ])('refuses number %s with %s of %s correct: %s', async (variant, correct, total, error) => {
    const hook = await start();
    await act(async () => {
      expect(await hook.result.current.saveTestResult(variant, correct, total, 10)).toEqual({ success: false, error });
    });
    expect(await rows()).toEqual([]);
  });

  it('shows every number’s best row however many higher rows other numbers have', async () => {
    await stored(
      `insert into public.test_results (user_id, variant, correct_answers, total_questions)
       select $1, 1 + g % 3, 20, 20 from generate_series(1, 120) g`,
      [learner.id],
    );
    await stored(
      `insert into public.test_results (user_id, variant, correct_answers, total_questions)
       values ($1, 40, 2, 20), ($1, 40, 7, 20), ($1, 40, 7, 15)`,
      [learner.id],
    );
    const hook = await start();
    // 7 of 15 is the higher share of the two rows with 7 right.
    await waitFor(() =>
      expect(hook.result.current.variantResults[40]).toEqual({ variant: 40, bestScore: 7, totalQuestions: 15 }),
    );
    expect(Object.keys(hook.result.current.variantResults)).toEqual(['1', '2', '3', '40']);
  });

  it('a topic result with more right but a lower share leaves a passed ticket green', async () => {
    const hook = await start();
    await act(async () => {
      expect(await hook.result.current.saveTestResult(5, 19, 20, 300)).toEqual({ success: true });
      expect(await hook.result.current.saveTestResult(5, 25, 59, 900)).toEqual({ success: true });
      expect(await hook.result.current.saveTestResult(6, 17, 20, 300)).toEqual({ success: true });
      expect(await hook.result.current.saveTestResult(6, 56, 59, 900)).toEqual({ success: true });
    });
    expect(hook.result.current.variantResults[5]).toEqual({ variant: 5, bestScore: 19, totalQuestions: 20 });
    expect(hook.result.current.variantResults[6]).toEqual({ variant: 6, bestScore: 56, totalQuestions: 59 });
    expect([5, 6].map(hook.result.current.getVariantStatus)).toEqual(['success', 'success']);
  });

  it('a failed insert reports the failure and keeps the results in view', async () => {
    const hook = await start();
    await act(() => hook.result.current.saveTestResult(3, 19, 20, 5));
    vi.stubGlobal('fetch', vi.fn().mockRejectedValue(new TypeError('fetch failed')));
    try {
      await act(async () => {
        expect(await hook.result.current.saveTestResult(4, 19, 20, 5)).toEqual({
          success: false,
          error: 'Failed to save result',
        });
      });
    } finally {
      vi.unstubAllGlobals();
    }
    expect(hook.result.current.getVariantStatus(3)).toBe('success');
  });

  it('signing out shows the local list again', async () => {
    localStorage.setItem(VARIANT_RESULTS_KEY, JSON.stringify([{ variant: 8, bestScore: 20, totalQuestions: 20 }]));
    const hook = await start();
    await act(() => hook.result.current.saveTestResult(9, 20, 20, 5));
    await waitFor(() => expect(hook.result.current.getVariantStatus(9)).toBe('success'));
    expect(hook.result.current.getVariantStatus(8)).toBe('default');
    await act(async () => (await getBackendClient()).auth.signOut());
    await waitFor(() => expect(hook.result.current.getVariantStatus(8)).toBe('success'));
    expect(hook.result.current.getVariantStatus(9)).toBe('default');
  });
});
