import { useCallback, useEffect, useState } from 'react';
import { readStored, writeStored } from '../storage';
import { startDark, storedDark, THEME_KEY } from './startRules';

export { THEME_KEY } from './startRules';

export interface ThemeState {
  isDark: boolean;
  setDark: (on: boolean) => void;
  toggleDark: () => void;
}

function rootIsDark(): boolean {
  return document.documentElement.classList.contains('dark');
}

/** The stored choice; without one (or with an unknown value) whatever the page shows now. */
export function readStoredTheme(): boolean {
  return storedDark(readStored(THEME_KEY)) ?? rootIsDark();
}

export function applyTheme(on: boolean): void {
  document.documentElement.classList.toggle('dark', on);
  writeStored(THEME_KEY, on ? 'dark' : 'light');
}

/**
 * Start-up: the stored choice (`readStoredTheme`), except that a first run
 * (nothing or an empty text stored) turns dark; either is stored.
 */
export function applyStartupTheme(): void {
  applyTheme(startDark(readStored(THEME_KEY), rootIsDark()));
}

export function useTheme(): ThemeState {
  const [isDark, setIsDark] = useState(readStoredTheme);

  useEffect(() => {
    const root = document.documentElement;
    // Follow the root class whoever changes it (another screen, the start-up effect).
    const observer = new MutationObserver(() => setIsDark(rootIsDark()));
    observer.observe(root, { attributes: true, attributeFilter: ['class'] });
    return () => observer.disconnect();
  }, []);

  const setDark = useCallback((on: boolean) => {
    applyTheme(on);
    setIsDark(on);
  }, []);

  const toggleDark = useCallback(() => setDark(!rootIsDark()), [setDark]);

  return { isDark, setDark, toggleDark };
}
