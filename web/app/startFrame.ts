// The entry page's start scripts, built from this module into inline scripts
// at build time (scripts/start-frame.mjs), so they run before the main module
// and may import only rules that import nothing themselves.
import {
  languageOf,
  LANGUAGE_KEY,
  startDark,
  THEME_KEY,
  ZOOM_DEFAULT,
  ZOOM_KEY,
  zoomOf,
} from '../shell/display/startRules';

/**
 * Run in the head on every path, before anything is painted: the stored theme
 * and zoom as the start-up effects will set them, so the first frame is in the
 * learner's theme. Storing them is left to those effects.
 */
export function applyStartDisplay(): void {
  try {
    const root = document.documentElement;
    root.classList.toggle('dark', startDark(localStorage.getItem(THEME_KEY), root.classList.contains('dark')));
    const zoom = zoomOf(localStorage.getItem(ZOOM_KEY));
    if (zoom !== ZOOM_DEFAULT) (root.style as CSSStyleDeclaration & { zoom: string }).zoom = String(zoom);
  } catch {
    // Storage that cannot be read: the start-up effects apply their defaults.
  }
}

/**
 * Run after the root element: the entry page carries the home screen's markup
 * for each language, and this puts the one for the stored language into the
 * root, for the main module's first render to take over as it is. Where the
 * script would draw something else (another path, a stored session) or
 * storage cannot be read, it leaves the root alone and the script draws.
 */
export function drawStartFrame(sessionKey: string): boolean {
  try {
    if (!/^\/+$/.test(location.pathname)) return false;
    if (localStorage.getItem(sessionKey) !== null) return false;
    const language = languageOf(localStorage.getItem(LANGUAGE_KEY));
    const markup = document.getElementById(`home-${language}`) as HTMLTemplateElement | null;
    const root = document.getElementById('root');
    if (!markup || !root) return false;
    root.replaceChildren(markup.content.cloneNode(true));
    root.dataset.startFrame = language;
    return true;
  } catch {
    return false;
  }
}
