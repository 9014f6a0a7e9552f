import { useEffect } from 'react';
import { ensureFullscreen } from '../hostBridge';
import { applyStartupTheme } from './theme';
import { applyStoredZoom, installZoomKeys } from './zoom';

/**
 * Display start-up, once per page load: theme first, then the full-screen
 * request (not awaited; a refusal ends as an unhandled rejection for the
 * error reporter), then the stored zoom and the zoom keys for the page's lifetime.
 */
export function runDisplayStartup(): void {
  applyStartupTheme();
  void ensureFullscreen();
  applyStoredZoom();
  installZoomKeys();
}

let started = false;

/** For the application root; a second mount (strict mode) does nothing. */
export function useDisplayStartup(): void {
  useEffect(() => {
    if (started) return;
    started = true;
    runDisplayStartup();
  }, []);
}
