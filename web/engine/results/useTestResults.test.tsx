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
