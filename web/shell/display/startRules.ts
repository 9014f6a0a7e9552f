// How the stored language, theme and zoom are read at start. The entry page's
// start scripts are built from this module at build time and run before any
// other script of the page, so it imports nothing and touches no page state:
// each rule takes the stored text and gives the value.

export const LANGUAGE_KEY = 'language';
export const LANGUAGES = ['uz-lat', 'uz', 'ru'] as const;
export type InterfaceLanguage = (typeof LANGUAGES)[number];

/** Exactly one of the three codes, otherwise the default "uz-lat". */
export function languageOf(stored: string | null): InterfaceLanguage {
  return LANGUAGES.find((code) => code === stored) ?? 'uz-lat';
}

export const THEME_KEY = 'vektaro_theme';

/** "dark" or "light" as stored; null for anything else. */
export function storedDark(stored: string | null): boolean | null {
  if (stored === 'dark') return true;
  if (stored === 'light') return false;
  return null;
}

/**
 * The theme the page starts in: nothing (or an empty text) stored is a first
 * run, which is dark; otherwise the stored choice, and for a value that is
 * neither, whatever the page shows now (`nowDark`).
 */
export function startDark(stored: string | null, nowDark: boolean): boolean {
  if (!stored) return true;
  return storedDark(stored) ?? nowDark;
}

export const ZOOM_KEY = 'appZoomLevel';
export const ZOOM_MIN = 0.5;
export const ZOOM_MAX = 2;
export const ZOOM_DEFAULT = 1;

export const clampZoom = (value: number) => Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, value));

/** Leading blanks skipped, the longest leading decimal number taken, the rest ignored. */
const LEADING_NUMBER = /^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)/;

/** The stored factor read leniently and clamped (not rounded); the default without a finite number. */
export function zoomOf(stored: string | null): number {
  const match = stored === null ? null : LEADING_NUMBER.exec(stored);
  if (!match) return ZOOM_DEFAULT;
  const value = Number(match[1]);
  return Number.isFinite(value) ? clampZoom(value) : ZOOM_DEFAULT;
}
