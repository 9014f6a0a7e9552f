import { afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import { act, render, screen } from '@testing-library/react';
import { StackedToaster, Toaster, toast } from './toast';

beforeAll(() => {
  // The stacked area follows the system colour preference.
  window.matchMedia ??= ((query: string) => ({
    matches: false,
    media: query,
    onchange: null,
    addEventListener() {},
    removeEventListener() {},
    addListener() {},
    removeListener() {},
    dispatchEvent: () => false,
  })) as typeof window.matchMedia;
});

afterEach(() => {
  vi.useRealTimers();
});

describe('single-slot toast', () => {
  test('two in a row show only the second; update and dismiss follow the id', async () => {
    render(<Toaster />);
    act(() => {
      toast({ title: 'first' });
    });
    // The area loads with its first notice and shows it.
    expect(await screen.findByText('first', {}, { timeout: 5_000 })).toBeInTheDocument();
    let second!: ReturnType<typeof toast>;
    act(() => {
      second = toast({ title: 'second', description: 'more', variant: 'destructive' });
    });
    expect(screen.queryByText('first')).toBeNull();
    expect(screen.getByText('second')).toBeInTheDocument();
    // Its close cross is named for assistive technology.
    expect(screen.getByRole('button', { name: 'Yopish' })).toBeInTheDocument();
    act(() => second.update({ title: 'changed' }));
    expect(screen.getByText('changed')).toBeInTheDocument();
    const third = (() => {
      let handle!: ReturnType<typeof toast>;
      act(() => {
        handle = toast({ title: 'third' });
      });
      return handle;
    })();
    expect(Number(third.id)).toBe(Number(second.id) + 1);
    // An id no longer listed is ignored.
    act(() => second.dismiss());
    expect(screen.getByText('third')).toBeInTheDocument();
  });
});

describe('stacked toasts', () => {
  test('notices given before the area loaded show once it has', async () => {
    render(<StackedToaster />);
    expect(document.querySelector('[data-sonner-toaster]')).toBeNull();
    act(() => {
      toast.success('early');
      toast.error('also early');
    });
    expect(await screen.findByText('early', {}, { timeout: 5_000 })).toBeInTheDocument();
    expect(await screen.findByText('also early', {}, { timeout: 5_000 })).toBeInTheDocument();
  });

  test('five at once show the three newest, and all close after 4 seconds', async () => {
    vi.useFakeTimers();
    render(<StackedToaster />);
    act(() => {
      for (let i = 1; i <= 5; i++) toast.success(`note ${i}`);
    });
    act(() => {
      vi.advanceTimersByTime(50);
    });
    const visible = () =>
      [...document.querySelectorAll('[data-sonner-toast][data-visible="true"]')].map((el) => el.textContent);
    expect(visible()).toEqual(['note 5', 'note 4', 'note 3']);
    act(() => {
      vi.advanceTimersByTime(4_500);
    });
    expect(visible()).toEqual([]);
  });
});
