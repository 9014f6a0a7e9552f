// The first frame before the main module has run: the entry page carries the
// home screen's markup for each language, and this function (inlined into the
// entry page as source, so it may use nothing outside itself) puts the one for
// the stored language into the root element, with the stored theme and zoom,
// for the main module's first render to take over as it is. Where the script
// would draw something else (another path, a stored session) or storage cannot
// be read, it leaves the root alone and the script draws as before.
export function drawStartFrame(sessionKey: string): boolean {
  try {
    if (!/^\/+$/.test(location.pathname)) return false;
    const stored = localStorage;
    if (stored.getItem(sessionKey) !== null) return false;
    let language = stored.getItem('language');
    if (language !== 'uz-lat' && language !== 'uz' && language !== 'ru') language = 'uz-lat';
    const markup = document.getElementById(`home-${language}`) as HTMLTemplateElement | null;
    const root = document.getElementById('root');
    if (!markup || !root) return false;
    // As the start-up effects will have it: no theme stored is dark, an unknown one is light.
    const theme = stored.getItem('vektaro_theme');
    document.documentElement.classList.toggle('dark', !theme || theme === 'dark');
    const zoomText = stored.getItem('appZoomLevel');
    const leading = zoomText === null ? null : /^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)/.exec(zoomText);
    const zoom = leading ? Number(leading[1]) : 1;
    if (Number.isFinite(zoom) && zoom !== 1)
      (document.documentElement.style as CSSStyleDeclaration & { zoom: string }).zoom = String(
        Math.min(2, Math.max(0.5, zoom)),
      );
    root.replaceChildren(markup.content.cloneNode(true));
    root.dataset.startFrame = language;
    return true;
  } catch {
    // Storage that cannot be read: the script draws the first frame.
    return false;
  }
}
