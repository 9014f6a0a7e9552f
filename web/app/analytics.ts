// The two page-analytics loaders, written inline into the entry page at build
// time so that they start while the document is parsed, before the main
// module. The first service's command queue is set up at once and its script
// is fetched only on the first interaction or when the page is idle; the
// second service's script is fetched asynchronously with no settings. Without
// a configured measurement id nothing is written, so a machine without
// network sees no request at all.

/**
 * Runs in the entry page as an inline script, so it must not refer to
 * anything outside its own body.
 */
export function startPageAnalytics(measurementId: string): void {
  const firstScript = 'https://www.googletagmanager.com/gtag/js?id=';
  const secondScript = 'https://scripts.simpleanalyticscdn.com/latest.js';
  const idleTimeout = 3000;
  const triggers = ['click', 'scroll', 'touchstart', 'keydown'];

  const appendScript = (src: string, onLoad?: () => void) => {
    const script = document.createElement('script');
    script.async = true;
    script.src = src;
    if (onLoad) script.addEventListener('load', onLoad);
    document.head.appendChild(script);
  };

  const win = window as Window & { dataLayer?: unknown[]; gtag?: (...args: unknown[]) => void };
  win.dataLayer = win.dataLayer ?? [];
  win.gtag = function gtag() {
    // The service reads the arguments object itself, not an array copy.
    // eslint-disable-next-line prefer-rest-params
    win.dataLayer!.push(arguments);
  };

  let loaded = false;
  const load = () => {
    if (loaded) return;
    loaded = true;
    for (const type of triggers) window.removeEventListener(type, load);
    appendScript(firstScript + encodeURIComponent(measurementId), () => {
      win.gtag!('js', new Date());
      win.gtag!('config', measurementId);
    });
  };
  for (const type of triggers) window.addEventListener(type, load, { passive: true, once: true });
  if (typeof window.requestIdleCallback === 'function') window.requestIdleCallback(load, { timeout: idleTimeout });
  else setTimeout(load, idleTimeout);

  appendScript(secondScript);
}

/** The inline script text for the entry page; empty without a measurement id. */
export function pageAnalyticsScript(measurementId: string): string {
  if (measurementId.trim() === '') return '';
  // "<" escaped so that the id can never close the script element.
  const id = JSON.stringify(measurementId).replace(/</g, '\\u003c');
  return `(${startPageAnalytics.toString()})(${id});`;
}

/** An element the page build writes into the entry page. */
export interface EntryPageTag {
  tag: string;
  attrs?: Record<string, string | boolean>;
  children?: string;
  injectTo: 'head' | 'body';
}

const FIRST_SERVICE_ORIGIN = 'https://www.googletagmanager.com';

/**
 * What the analytics add to the entry page: early-connection hints to the first
 * service's host and the inline loaders. Nothing without a measurement id, so a
 * program with analytics off never looks that host up.
 */
export function pageAnalyticsTags(measurementId: string): EntryPageTag[] {
  const script = pageAnalyticsScript(measurementId);
  if (script === '') return [];
  return [
    { tag: 'link', attrs: { rel: 'preconnect', href: FIRST_SERVICE_ORIGIN, crossorigin: true }, injectTo: 'head' },
    { tag: 'link', attrs: { rel: 'dns-prefetch', href: FIRST_SERVICE_ORIGIN }, injectTo: 'head' },
    { tag: 'script', children: script, injectTo: 'body' },
  ];
}
