import { act, renderHook } from '@testing-library/react';
import { describe, expect, test, vi } from 'vitest';
import { useLoad } from './useLoad';

/** A load whose answers the test releases one by one. */
function deferredLoads() {
  const pending: ((value: string) => void)[] = [];
  const applied: string[] = [];
  const load = vi.fn(async (isCurrent: () => boolean) => {
    const value = await new Promise<string>((resolve) => pending.push(resolve));
    if (isCurrent()) applied.push(value);
  });
  return { pending, applied, load };
}

describe('useLoad', () => {
  test('runs once per key and keeps only the answer of the current key', async () => {
    const { pending, applied, load } = deferredLoads();
    const { rerender } = renderHook(({ key }) => useLoad(key, load), { initialProps: { key: 'a' } });
    rerender({ key: 'a' });
    expect(load).toHaveBeenCalledTimes(1);
    rerender({ key: 'b' });
    expect(load).toHaveBeenCalledTimes(2);
    await act(async () => {
      pending[1]('from b');
      pending[0]('from a');
    });
    expect(applied).toEqual(['from b']);
  });

  test('drops an answer that comes after the component is gone', async () => {
    const { pending, applied, load } = deferredLoads();
    const { unmount } = renderHook(() => useLoad(1, load));
    unmount();
    await act(async () => pending[0]('late'));
    expect(applied).toEqual([]);
  });

  test('a load that finishes at once is applied', async () => {
    const seen: number[] = [];
    renderHook(() => useLoad(7, async (isCurrent) => void (isCurrent() && seen.push(7))));
    await act(async () => {});
    expect(seen).toEqual([7]);
  });
});
