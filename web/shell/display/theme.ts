import { useCallback, useEffect, useState } from 'react';
import { readStored, writeStored } from '../storage';

export const THEME_KEY = 'vektaro_theme';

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
  const stored = readStored(THEME_KEY);
  if (stored === 'dark') return true;
  if (stored === 'light') return false;
  return rootIsDark();
}

export function applyTheme(on: boolean): void {
  document.documentElement.classList.toggle('dark', on);
  writeStored(THEME_KEY, on ? 'dark' : 'light');
}

export function applyStoredTheme(): void {
  applyTheme(readStoredTheme());
}

/** Start-up rule: a first run (nothing or an empty text stored) turns dark. */
export function applyStartupTheme(): void {
  const stored = readStored(THEME_KEY);
  if (stored) applyStoredTheme();
  else applyTheme(true);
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
