// The two page-analytics loaders. The first service's command queue is set up
// at once and its script is fetched only on the first interaction or when the
// page is idle; the second service's script is fetched asynchronously with no
// settings. Without a configured measurement id neither runs, so a machine
// without network sees no request at all.

export const FIRST_ANALYTICS_ORIGIN = 'https://www.googletagmanager.com';
const FIRST_ANALYTICS_SCRIPT = `${FIRST_ANALYTICS_ORIGIN}/gtag/js?id=`;
const SECOND_ANALYTICS_SCRIPT = 'https://scripts.simpleanalyticscdn.com/latest.js';
const IDLE_TIMEOUT = 3_000;
const TRIGGERS = ['click', 'scroll', 'touchstart', 'keydown'] as const;

type AnalyticsWindow = Window & { dataLayer?: unknown[]; gtag?: (...args: unknown[]) => void };

function appendScript(src: string, onLoad?: () => void) {
  const script = document.createElement('script');
  script.async = true;
  script.src = src;
  if (onLoad) script.addEventListener('load', onLoad);
  document.head.appendChild(script);
}

export function startPageAnalytics(measurementId: string = __ANALYTICS_ID__): boolean {
  if (measurementId.trim() === '') return false;
  const win = window as AnalyticsWindow;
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
    for (const type of TRIGGERS) window.removeEventListener(type, load);
    appendScript(FIRST_ANALYTICS_SCRIPT + encodeURIComponent(measurementId), () => {
      win.gtag!('js', new Date());
      win.gtag!('config', measurementId);
    });
  };
  for (const type of TRIGGERS) window.addEventListener(type, load, { passive: true, once: true });
  if (typeof window.requestIdleCallback === 'function') window.requestIdleCallback(load, { timeout: IDLE_TIMEOUT });
  else setTimeout(load, IDLE_TIMEOUT);

  appendScript(SECOND_ANALYTICS_SCRIPT);
  return true;
}
