import * as Sentry from '@sentry/react';

/**
 * The error-report client, configured once while the main module runs. With
 * no project key configured it stays off: nothing is sent and nothing waits.
 * Otherwise the client's defaults report uncaught script errors and unhandled
 * promise rejections; a failed delivery is dropped quietly.
 */
export let errorReporter: Sentry.BrowserClient | undefined;

export function configureErrorReports(dsn: string = __ERROR_REPORT_DSN__): Sentry.BrowserClient | undefined {
  if (errorReporter || dsn.trim() === '') return errorReporter;
  errorReporter = Sentry.init({ dsn, environment: 'production' }) as Sentry.BrowserClient | undefined;
  return errorReporter;
}
