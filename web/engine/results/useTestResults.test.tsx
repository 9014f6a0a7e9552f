// The results store while nobody is signed in: the local best list.
import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../account/AuthProvider', () => ({ useAuth: () => ({ user: null }) }));
const { useTestResults } = await import('./useTestResults');
const { passMark, statusOf } = await import('./variantStatus');
const { VARIANT_RESULTS_KEY, VARIANT_RESULTS_CHANGED } = await import('./localResults');

const stored = () => JSON.parse(localStorage.getItem(VARIANT_RESULTS_KEY) ?? 'null');

function start() {
  const events = vi.fn();
  window.addEventListener(VARIANT_RESULTS_CHANGED, events);
  const hook = renderHook(() => useTestResults());
  const save = (...args: Parameters<ReturnType<typeof useTestResults>['saveTestResult']>) =>
    act(() => hook.result.current.saveTestResult(...args));
  return { hook, events, save };
}

afterEach(() => vi.restoreAllMocks());

it.each([
  [20, 18],
  [19, 18],
  [15, 14],
  [59, 54],
  [70, 63],
  [10, 9],
  [5, 5],
])('%i questions pass with %i correct', (total, mark) => {
  expect(passMark(total)).toBe(mark);
  expect(statusOf({ variant: 1, bestScore: mark, totalQuestions: total })).toBe('success');
  expect(statusOf({ variant: 1, bestScore: mark - 1, totalQuestions: total })).toBe('failed');
});

describe('local best results', () => {
  it('an equal score keeps the older entry; a higher one replaces it and passes', async () => {
    const { hook, events, save } = start();
    expect(hook.result.current.getVariantStatus(12)).toBe('default');

    await expect(save(12, 17, 20, 300)).resolves.toEqual({ success: true });
    await expect(save(12, 17, 59, 100)).resolves.toEqual({ success: true });
    expect(stored()).toEqual([{ variant: 12, bestScore: 17, totalQuestions: 20 }]);
    expect(hook.result.current.getVariantStatus(12)).toBe('failed');

    await save(12, 18, 20, 200);
    expect(hook.result.current.getVariantStatus(12)).toBe('success');
    expect(events).toHaveBeenCalledTimes(3);
  });

  // Topic tests share their numbers with the tickets: the best is the higher share right, then more right.
  it.each([
    ['a topic with more right but a lower share', [19, 20], [25, 59], [19, 20], 'success'],
    ['a topic with a higher share', [17, 20], [56, 59], [56, 59], 'success'],
    ['an equal share with more right', [19, 20], [57, 60], [57, 60], 'success'],
    ['an equal share with fewer right', [57, 60], [19, 20], [57, 60], 'success'],
    ['a ticket with a higher share than a topic', [40, 59], [18, 20], [18, 20], 'success'],
    ['a ticket with a lower share than a topic', [30, 59], [10, 20], [30, 59], 'failed'],
  ])('%s: %j then %j keeps %j', async (_what, [firstRight, firstTotal], [thenRight, thenTotal], kept, status) => {
    const { hook, save } = start();
    await save(5, firstRight, firstTotal, 60);
    await save(5, thenRight, thenTotal, 60);
    expect(stored()).toEqual([{ variant: 5, bestScore: kept[0], totalQuestions: kept[1] }]);
    expect(hook.result.current.getVariantStatus(5)).toBe(status);
  });

  it('reads the better share of two stored entries of one number, the earlier of equal ones', () => {
    localStorage.setItem(
      VARIANT_RESULTS_KEY,
      JSON.stringify([
        { variant: 5, bestScore: 25, totalQuestions: 59 },
        { variant: 5, bestScore: 19, totalQuestions: 20 },
        { variant: 6, bestScore: 18, totalQuestions: 20, note: 'first' },
        { variant: 6, bestScore: 18, totalQuestions: 20 },
        { variant: 7, bestScore: 19 },
        { variant: 7, bestScore: 3, totalQuestions: 20 },
      ]),
    );
    const { hook } = start();
    expect(hook.result.current.variantResults).toEqual({
      5: { variant: 5, bestScore: 19, totalQuestions: 20 },
      6: { variant: 6, bestScore: 18, totalQuestions: 20, note: 'first' },
      7: { variant: 7, bestScore: 3, totalQuestions: 20 },
    });
    expect(hook.result.current.getVariantStatus(5)).toBe('success');
  });

  it('keeps one entry per number in ascending order and leaves other entries as read', async () => {
    localStorage.setItem(
      VARIANT_RESULTS_KEY,
      JSON.stringify([
        { variant: 40, bestScore: 3, totalQuestions: 20, note: 'kept' },
        null,
        { variant: 0, bestScore: 9 },
      ]),
    );
    const { hook, save } = start();
    expect(Object.keys(hook.result.current.variantResults)).toEqual(['40']);
    await save(64, 14, 15, 10);
    expect(stored()).toEqual([
      { variant: 40, bestScore: 3, totalQuestions: 20, note: 'kept' },
      { variant: 64, bestScore: 14, totalQuestions: 15 },
    ]);
    expect(hook.result.current.getVariantStatus(64)).toBe('success');
  });

  it.each(['null', '{"variant":3}', 'not json'])('a stored %s reads as no results', async (raw) => {
    localStorage.setItem(VARIANT_RESULTS_KEY, raw);
    const { hook, save } = start();
    expect(hook.result.current.variantResults).toEqual({});
    await save(3, 5, 20);
    expect(stored()).toEqual([{ variant: 3, bestScore: 5, totalQuestions: 20 }]);
  });

  it('a write that fails resolves failure and announces nothing', async () => {
    localStorage.setItem(VARIANT_RESULTS_KEY, JSON.stringify([{ variant: 5, bestScore: 19, totalQuestions: 20 }]));
    const { hook, events, save } = start();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    await expect(save(7, 20, 20, 60)).resolves.toEqual({ success: false, error: 'Failed to save result' });
    expect(events).not.toHaveBeenCalled();
    expect(hook.result.current.getVariantStatus(7)).toBe('default');
    // Nothing to write: a result below the best is still a save.
    await expect(save(5, 10, 20, 60)).resolves.toEqual({ success: true });
    expect(events).toHaveBeenCalledTimes(1);
  });

  it('follows a save made by another screen', async () => {
    const { hook } = start();
    const other = renderHook(() => useTestResults());
    await act(() => other.result.current.saveTestResult(9, 19, 20, 1));
    expect(hook.result.current.getVariantStatus(9)).toBe('success');
  });
});
