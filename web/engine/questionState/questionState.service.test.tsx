// Per-question state and the save button against the local service.
import type { ReactNode } from 'react';
import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, inject, it, vi } from 'vitest';
import { AuthProvider } from '../../account/AuthProvider';
import { getBackendClient } from '../../account/backendClient';
import { LanguageProvider } from '../../shell/language';
import { clearWrong, countQuestionState, fetchSavedIds, fetchWrongIds, recordAnswers } from './questionState';
import { ensureSavedLoaded, isSaved, toggleSaved } from './savedCache';
import { SaveQuestionButton } from './SaveQuestionButton';

import type { PageLearner } from '../../../service/tests/learners';

const service = inject('localService');

describe.runIf(service)('per-question state', async () => {
  const { signIn, signedInLearner, stored } = await import('../../../service/tests/learners');
  let learner: PageLearner;

  beforeEach(async () => {
    learner = await signedInLearner(await getBackendClient());
  });
  afterEach(() => vi.restoreAllMocks());

  const ids = (n: number) => Array.from({ length: n }, (_, i) => `t_${1 + Math.floor(i / 20)}_q_${1 + (i % 20)}`);
  const row = (id: string) =>
    stored<{ saved: boolean; wrong_count: number }>(
      'select saved, wrong_count from public.user_question_state where user_id = $1 and global_id = $2',
      [learner.id, id],
    ).then((r) => r[0]);

  /** Counts the reads of the saved list that reach the service. */
  function countSavedReads() {
    const real = globalThis.fetch;
    const spy = vi.spyOn(globalThis, 'fetch').mockImplementation((input, init) => real(input, init));
    return () =>
      spy.mock.calls.filter(([input]) => /\/rest\/v1\/user_question_state\?.*saved=eq\.true/.test(String(input)))
        .length;
  }

  it('records at most 100 outcomes, only those with an identifier', async () => {
    const outcomes = ids(150).map((globalId, i) => ({ globalId, isCorrect: i % 2 === 0 }));
    expect(await recordAnswers([{ globalId: '', isCorrect: false }, ...outcomes])).toBe(100);
    const [{ n }] = await stored<{ n: string }>(
      'select count(*) n from public.user_question_state where user_id = $1',
      [learner.id],
    );
    expect(Number(n)).toBe(100);
    expect(await row('t_1_q_2')).toEqual({ saved: false, wrong_count: 1 });
    expect(await row('t_1_q_1')).toEqual({ saved: false, wrong_count: 0 });

    const spy = vi.spyOn(globalThis, 'fetch');
    expect(await recordAnswers([{ globalId: undefined, isCorrect: false }])).toBe(0);
    expect(spy).not.toHaveBeenCalled();
  });

  it('lists, counts and clears the wrong and saved questions', async () => {
    await recordAnswers(['t_2_q_1', 't_2_q_2', 't_2_q_3'].map((globalId) => ({ globalId, isCorrect: false })));
    await recordAnswers([{ globalId: 't_2_q_2', isCorrect: false }]);
    // Equal counts: the more recently seen first.
    expect(await fetchWrongIds()).toEqual(['t_2_q_2', 't_2_q_3', 't_2_q_1']);
    expect(await fetchWrongIds(2)).toEqual(['t_2_q_2', 't_2_q_3']);

    expect(await toggleSaved('')).toBeNull();
    expect(await toggleSaved('t_2_q_1')).toBe(true);
    expect(await toggleSaved('t_5_q_5')).toBe(true);
    expect(await toggleSaved('t_6_q_6')).toBe(true);
    expect(await toggleSaved('t_6_q_6')).toBe(false);
    expect(await fetchSavedIds()).toEqual(['t_5_q_5', 't_2_q_1']);
    expect(await countQuestionState()).toEqual({ wrong: 3, saved: 2 });

    expect(await clearWrong('t_2_q_3')).toBe(true);
    expect(await fetchWrongIds()).toEqual(['t_2_q_2', 't_2_q_1']);
    expect(await clearWrong()).toBe(true);
    expect(await countQuestionState()).toEqual({ wrong: 0, saved: 2 });
    expect(await row('t_2_q_1')).toEqual({ saved: true, wrong_count: 0 });
  });

  // The client itself retries reads that never arrive, for seconds; a refusal is answered at once.
  const refused = () =>
    vi
      .spyOn(globalThis, 'fetch')
      .mockImplementation(async () =>
        Response.json({ code: 'XX000', message: 'unavailable', details: null, hint: null }, { status: 400 }),
      );

  it('answers neutrally when the service refuses or cannot be reached', async () => {
    refused();
    expect(await recordAnswers([{ globalId: 't_1_q_1', isCorrect: false }])).toBe(0);
    expect(await toggleSaved('t_1_q_1')).toBeNull();
    expect(await fetchSavedIds()).toEqual([]);
    expect(await fetchWrongIds()).toEqual([]);
    expect(await clearWrong()).toBe(false);
    expect(await countQuestionState()).toEqual({ wrong: 0, saved: 0 });

    vi.spyOn(globalThis, 'fetch').mockRejectedValue(new TypeError('fetch failed'));
    expect(await recordAnswers([{ globalId: 't_1_q_1', isCorrect: false }])).toBe(0);
    expect(await toggleSaved('t_1_q_1')).toBeNull();
    expect(await clearWrong('t_1_q_1')).toBe(false);
  });

  /** Statuses of the recording calls that reached the service. */
  function recordingStatuses() {
    const real = globalThis.fetch;
    const statuses: number[] = [];
    vi.spyOn(globalThis, 'fetch').mockImplementation(async (input, init) => {
      const response = await real(input, init);
      if (String(input).includes('/rpc/record_question_answers')) statuses.push(response.status);
      return response;
    });
    return statuses;
  }

  it('sends a batch again that lost a conflict with another of the learner’s transactions', async () => {
    const [first, second] = ['t_7_q_1', 't_7_q_2'];
    await recordAnswers([first, second].map((globalId) => ({ globalId, isCorrect: true })));
    const { service: local } = await import('../../../service/tests/learners');
    const pg = (await import('pg')).default;
    const other = new pg.Client({ connectionString: local.adminUrl });
    const watch = new pg.Client({ connectionString: local.adminUrl });
    await Promise.all([other.connect(), watch.connect()]);
    const touch = (id: string) =>
      other.query(
        'update public.user_question_state set wrong_count = wrong_count where user_id = $1 and global_id = $2',
        [learner.id, id],
      );
    try {
      // Another transaction holds the second row and, once the batch holds the
      // first and waits for the second, asks for the first: the batch loses.
      await other.query('begin');
      await other.query("set local deadlock_timeout = '30s'");
      await touch(second);
      const statuses = recordingStatuses();
      const recorded = recordAnswers([first, second].map((globalId) => ({ globalId, isCorrect: false })));
      await vi.waitFor(
        async () => {
          const waiting = await watch.query(
            "select 1 from pg_stat_activity where wait_event_type = 'Lock' and query like '%record_question_answers%'",
          );
          expect(waiting.rowCount).toBe(1);
        },
        { timeout: 5000, interval: 20 },
      );
      await touch(first);
      await other.query('commit');
      expect(await recorded).toBe(2);
      expect(statuses).toEqual([500, 200]);
      expect([await row(first), await row(second)]).toEqual([
        { saved: false, wrong_count: 1 },
        { saved: false, wrong_count: 1 },
      ]);
    } finally {
      await other.query('rollback').catch(() => {});
      await Promise.all([other.end(), watch.end()]);
    }
  });

  const databaseError = (code: string) => JSON.stringify({ code, message: 'refused', details: null, hint: null });
  // Sent again only when the answer proves nothing was written; the pauses between tries stay.
  it.each([
    ['a deadlock', 500, 4, databaseError('40P01')],
    ['a serialization failure', 500, 4, databaseError('40001')],
    ['the wait for the learner’s lock running out', 500, 4, databaseError('55P03')],
    ['a gateway’s 503', 503, 1, '<html><body>503 Service Temporarily Unavailable</body></html>'],
    ['a 500 without the database’s error', 500, 1, 'Internal Server Error'],
    ['another database error', 500, 1, databaseError('XX000')],
    ['a refusal', 400, 1, databaseError('22023')],
  ])('a batch answered with %s (%i) is sent %i times in all', async (_, status, times, body) => {
    const spy = vi.spyOn(globalThis, 'fetch').mockImplementation(async () => new Response(body, { status }));
    expect(await recordAnswers([{ globalId: 't_1_q_1', isCorrect: false }])).toBe(0);
    expect(spy).toHaveBeenCalledTimes(times);
  });

  it('a batch the service wrote, answered with an error on the way back, counts once', async () => {
    const real = globalThis.fetch;
    vi.spyOn(globalThis, 'fetch').mockImplementation(async (input, init) => {
      const response = await real(input, init);
      if (!String(input).includes('/rpc/record_question_answers')) return response;
      expect(response.status).toBe(200);
      // A gateway between the page and the service loses the answer.
      return new Response('<html><body>503 Service Temporarily Unavailable</body></html>', { status: 503 });
    });
    expect(await recordAnswers([{ globalId: 't_8_q_1', isCorrect: false }])).toBe(0);
    expect(await row('t_8_q_1')).toEqual({ saved: false, wrong_count: 1 });
  });

  describe('the saved set and the save button', () => {
    const wrapper = ({ children }: { children: ReactNode }) => (
      <AuthProvider>
        <LanguageProvider>{children}</LanguageProvider>
      </AuthProvider>
    );

    it('three buttons share one read; a click toggles once and shows the answer', async () => {
      await toggleSaved('t_3_q_2');
      const reads = countSavedReads();
      render(
        <>
          <SaveQuestionButton globalId="t_3_q_1" />
          <SaveQuestionButton globalId="t_3_q_2" />
          <SaveQuestionButton globalId="t_3_q_3" />
          <SaveQuestionButton />
        </>,
        { wrapper },
      );
      await waitFor(() => expect(screen.getByRole('button', { name: 'Saqlanganlardan olib tashlash' })).toBeVisible());
      expect(screen.getAllByRole('button', { name: 'Savolni saqlash' })).toHaveLength(2);
      // The toggled mark shows before the buttons' read has gone out; join that read.
      await ensureSavedLoaded();
      expect(reads()).toBe(1);

      const [first] = screen.getAllByRole('button', { name: 'Savolni saqlash' });
      expect(first).toHaveAttribute('aria-pressed', 'false');
      expect(first).toHaveAttribute('title', 'Saqlash');
      await userEvent.dblClick(first);
      await waitFor(() => expect(first).toHaveAttribute('aria-pressed', 'true'));
      expect(first).toBeEnabled();
      expect(first).toHaveAccessibleName('Saqlanganlardan olib tashlash');
      expect(first).toHaveAttribute('title', 'Saqlangan');
      expect(await row('t_3_q_1')).toEqual({ saved: true, wrong_count: 0 });
    });

    it('is emptied for another learner and filled again with that learner’s marks', async () => {
      await toggleSaved('t_4_q_1');
      await ensureSavedLoaded();
      expect(isSaved('t_4_q_1')).toBe(true);

      await act(async () => (await getBackendClient()).auth.signOut());
      expect(isSaved('t_4_q_1')).toBe(false);
      await signedInLearner(await getBackendClient());
      await toggleSaved('t_4_q_9');
      expect([...(await ensureSavedLoaded())]).toEqual(['t_4_q_9']);
      expect(isSaved('t_4_q_1')).toBe(false);

      render(<SaveQuestionButton globalId="t_4_q_9" />, { wrapper });
      expect(await screen.findByRole('button', { name: 'Saqlanganlardan olib tashlash' })).toBeVisible();
    });

    it('lays a toggle answered before the fill over the full load; a failed fill loads again later', async () => {
      await toggleSaved('t_7_q_1');
      // A change of learner leaves the set unfilled.
      await (await getBackendClient()).auth.signOut();
      await signIn(await getBackendClient(), learner);
      expect(await toggleSaved('t_7_q_2')).toBe(true);
      expect(isSaved('t_7_q_2')).toBe(true);
      expect(isSaved('t_7_q_1')).toBe(false);

      const down = refused();
      expect((await ensureSavedLoaded()).size).toBe(0);
      down.mockRestore();
      const reads = countSavedReads();
      expect(new Set(await ensureSavedLoaded())).toEqual(new Set(['t_7_q_1', 't_7_q_2']));
      expect(reads()).toBe(1);
      await ensureSavedLoaded();
      expect(reads()).toBe(1);
    });

    it('draws nothing while nobody is signed in', async () => {
      await (await getBackendClient()).auth.signOut();
      const { container } = render(<SaveQuestionButton globalId="t_1_q_1" />, { wrapper });
      await act(() => new Promise((r) => setTimeout(r, 200)));
      expect(container).toBeEmptyDOMElement();
    });
  });
});
