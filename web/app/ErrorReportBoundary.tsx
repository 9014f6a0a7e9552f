import * as React from 'react';
import * as Sentry from '@sentry/react';

/**
 * The outermost boundary: a failure outside the error screen (providers,
 * notification areas) is reported with its component trace and replaces the
 * whole page with a plain block.
 */
export function ErrorReportBoundary({ children }: { children: React.ReactNode }) {
  return (
    <Sentry.ErrorBoundary
      fallback={({ error, componentStack }) => (
        <div>
          <p>An Error Occurred</p>
          <p>{error instanceof Error ? error.message : String(error)}</p>
          <pre>{JSON.stringify({ componentStack }, null, 2)}</pre>
        </div>
      )}
    >
      {children}
    </Sentry.ErrorBoundary>
  );
}
