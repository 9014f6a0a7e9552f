import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { applyStartupTheme, THEME_KEY, useTheme } from './theme';

const root = document.documentElement;

afterEach(() => root.classList.remove('dark'));

describe('theme at start-up', () => {
  it.each([
    ['nothing stored', null, true, 'dark'],
    ['an empty value', '', true, 'dark'],
    ['"light"', 'light', false, 'light'],
    ['"dark"', 'dark', true, 'dark'],
    ['an unknown value', 'sepia', false, 'light'],
  ])('%s', (_label, stored, dark, after) => {
    if (stored !== null) localStorage.setItem(THEME_KEY, stored);
    applyStartupTheme();
    expect(root.classList.contains('dark')).toBe(dark);
    expect(localStorage.getItem(THEME_KEY)).toBe(after);
  });
});

describe('useTheme', () => {
  it('follows the root class whoever changes it, and toggles against the current class', async () => {
    localStorage.setItem(THEME_KEY, 'light');
    const { result } = renderHook(() => useTheme());
    expect(result.current.isDark).toBe(false);

    await act(async () => root.classList.add('dark'));
    expect(result.current.isDark).toBe(true);

    act(() => result.current.toggleDark());
    expect(result.current.isDark).toBe(false);
    expect(localStorage.getItem(THEME_KEY)).toBe('light');

    act(() => {
      result.current.toggleDark();
      result.current.toggleDark();
    });
    expect(root.classList.contains('dark')).toBe(false);
    expect(localStorage.getItem(THEME_KEY)).toBe('light');
  });
});
