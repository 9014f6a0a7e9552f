import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { createPendingStep, SwipeTracker } from './pendingStep';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

it('holds one step at a time: a new one cancels the old', () => {
  const pending = createPendingStep();
  const first = vi.fn();
  const second = vi.fn();
  pending.set(first, 1100);
  pending.set(second, 1500);
  vi.advanceTimersByTime(2000);
  expect(first).not.toHaveBeenCalled();
  expect(second).toHaveBeenCalledOnce();
  pending.set(first, 1100);
  pending.cancel();
  vi.advanceTimersByTime(2000);
  expect(first).not.toHaveBeenCalled();
});

it.each([
  ['20 px: no flag, not handled', 100, 80, false, false, null],
  ['45 px: flagged, handled, no move, flag cleared at once', 100, 55, true, false, null],
  ['80 px to the left: next, flag kept for 100 ms', 200, 120, true, true, 'next'],
  ['80 px to the right: previous', 100, 180, true, true, 'previous'],
] as const)('%s', (_what, from, to, handled, flagAfter, direction) => {
  const swipe = new SwipeTracker();
  swipe.touchStart(from);
  swipe.touchMove(to);
  expect(swipe.touchEnd(to)).toEqual({ handled, direction });
  expect(swipe.flag).toBe(flagAfter);
  vi.advanceTimersByTime(100);
  expect(swipe.flag).toBe(false);
});
