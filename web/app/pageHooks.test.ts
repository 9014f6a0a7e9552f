import { afterEach, describe, expect, test, vi } from 'vitest';
import * as Sentry from '@sentry/react';
import { pageAnalyticsScript, pageAnalyticsTags } from './analytics';
import { configureErrorReports } from './errorReport';

const scripts = () => [...document.head.querySelectorAll('script')].map((s) => s.src);

/** Runs the entry page's inline text, as the browser does while parsing. */
function startPageAnalytics(measurementId: string): boolean {
  const text = pageAnalyticsScript(measurementId);
  if (text === '') return false;
  new Function(text)();
  return true;
}

afterEach(() => {
  document.head.innerHTML = '';
  delete (window as { dataLayer?: unknown }).dataLayer;
  vi.useRealTimers();
});

describe('page analytics', () => {
  test('the entry page gets connection hints and loaders only with a measurement id', () => {
    expect(pageAnalyticsTags('')).toEqual([]);
    expect(pageAnalyticsTags('  ')).toEqual([]);
    const tags = pageAnalyticsTags('G-TEST');
    expect(tags.filter((t) => t.tag === 'link')).toEqual([
      {
        tag: 'link',
        attrs: { rel: 'preconnect', href: 'https://www.googletagmanager.com', crossorigin: true },
        injectTo: 'head',
      },
      { tag: 'link', attrs: { rel: 'dns-prefetch', href: 'https://www.googletagmanager.com' }, injectTo: 'head' },
    ]);
    expect(tags.filter((t) => t.tag === 'script')).toEqual([
      { tag: 'script', children: pageAnalyticsScript('G-TEST'), injectTo: 'body' },
    ]);
  });

  test('without a measurement id nothing is queued or fetched', () => {
    expect(startPageAnalytics('')).toBe(false);
    expect((window as { dataLayer?: unknown }).dataLayer).toBeUndefined();
    expect(scripts()).toEqual([]);
  });

  test('the first service loads once, at the first interaction, then queues start and config', () => {
    vi.useFakeTimers();
    startPageAnalytics('G-TEST');
    expect(scripts()).toEqual(['https://scripts.simpleanalyticscdn.com/latest.js']);
    window.dispatchEvent(new Event('keydown'));
    window.dispatchEvent(new Event('click'));
    vi.advanceTimersByTime(5_000);
    const first = document.head.querySelectorAll('script')[1];
    expect(scripts()).toHaveLength(2);
    expect(first.src).toBe('https://www.googletagmanager.com/gtag/js?id=G-TEST');
    first.dispatchEvent(new Event('load'));
    const queue = (window as unknown as { dataLayer: IArguments[] }).dataLayer.map((args) => [...args]);
    expect(queue[0][0]).toBe('js');
    expect(queue[1]).toEqual(['config', 'G-TEST']);
  });

  test('the id cannot close the inline script element', () => {
    expect(pageAnalyticsScript('G-</script><b>')).not.toContain('</');
  });

  test('without interaction the first service loads after the idle time-out', () => {
    vi.useFakeTimers();
    startPageAnalytics('G-IDLE');
    vi.advanceTimersByTime(2_999);
    expect(scripts()).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(scripts()).toHaveLength(2);
  });
});

describe('error reports', () => {
  test('an empty project key leaves the client off', () => {
    expect(configureErrorReports('')).toBeUndefined();
    expect(Sentry.getClient()).toBeUndefined();
  });
});
