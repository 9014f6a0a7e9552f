import type { BrowserClient } from '@sentry/react';

/**
 * The error-report client. With no project key configured it stays off and
 * its library is never loaded: nothing is sent and nothing waits. Otherwise
 * the library is loaded and the client configured before the page renders;
 * its defaults report uncaught script errors and unhandled promise
 * rejections, and a failed delivery is dropped quietly.
 */
export let errorReporter: BrowserClient | undefined;

let library: typeof import('@sentry/react') | undefined;

/** Resolves once the client is configured (at once, with nothing, when no key is set). */
export async function configureErrorReports(dsn: string = __ERROR_REPORT_DSN__): Promise<BrowserClient | undefined> {
  if (errorReporter || dsn.trim() === '') return errorReporter;
  library = await import('@sentry/react');
  errorReporter = library.init({ dsn, environment: 'production' }) as BrowserClient | undefined;
  return errorReporter;
}

/** Reports a failure caught while rendering outside the screens, with its component trace. */
export function reportRenderFailure(error: unknown, componentStack: string): void {
  if (!errorReporter || !library) return;
  library.captureReactException(error, { componentStack });
}
