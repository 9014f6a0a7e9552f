import * as React from 'react';
import { BrowserRouter } from 'react-router';
import { AuthProvider } from '../account/AuthProvider';
import { ErrorReportBoundary } from './ErrorReportBoundary';
import { ErrorScreen } from './ErrorScreen';
import { LanguageProvider } from '../shell/language';
import { LoadingIndicator } from './LoadingIndicator';
import { AppRoutes } from './routes';
import { StackedToaster, Toaster } from '../shell/toast';
import { useDisplayStartup } from '../shell/display/startup';

/**
 * Carries the start-up effects, which run once per page load after every
 * effect of the tree inside it, in this order: theme, full screen (not
 * awaited), zoom.
 */
function AppRoot({ children }: { children: React.ReactNode }) {
  useDisplayStartup();
  return <>{children}</>;
}

export function App() {
  return (
    <ErrorReportBoundary>
      <AppRoot>
        {/* Route changes are not deferred: a screen still loading shows the indicator at once. */}
        <BrowserRouter useTransitions={false}>
          <AuthProvider>
            <LanguageProvider>
              <Toaster />
              <StackedToaster />
              <React.Suspense fallback={<LoadingIndicator />}>
                <ErrorScreen>
                  <AppRoutes />
                </ErrorScreen>
              </React.Suspense>
            </LanguageProvider>
          </AuthProvider>
        </BrowserRouter>
      </AppRoot>
    </ErrorReportBoundary>
  );
}
