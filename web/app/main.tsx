import '../shell/styles.css';
import { StrictMode } from 'react';
import { createRoot, hydrateRoot } from 'react-dom/client';
import { afterNextPaint } from '../shell/afterPaint';
import { configureErrorReports } from './errorReport';
import { App } from './App';

function render() {
  const root = document.getElementById('root')!;
  const app = (
    <StrictMode>
      <App />
    </StrictMode>
  );
  // Where the entry page drew the home screen, the first render takes over its
  // elements as they are (the entry page drew exactly what this render draws).
  if (root.dataset.startFrame !== undefined) hydrateRoot(root, app);
  else createRoot(root).render(app);
}

// The module is loaded async: it may run before the root element is parsed.
const parsed = new Promise<void>((resolve) => {
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', () => resolve(), { once: true });
  else resolve();
});

// The entry page loads the style sheet without holding back its first paint
// (it carries the rules of its drawn home screen inline): nothing is rendered
// before the sheet applies.
const styled = () =>
  new Promise<void>((resolve) => {
    const sheet = document.querySelector<HTMLLinkElement>('link[rel="stylesheet"][media="print"]');
    // Still "print" while it loads: its load and error handlers end that, so a
    // sheet that has settled before this runs is not waited for.
    if (!sheet) resolve();
    else {
      sheet.addEventListener('load', () => resolve(), { once: true });
      sheet.addEventListener('error', () => resolve(), { once: true });
    }
  });

// Where the entry page has drawn the home screen, taking it over waits until
// that frame is on screen, so the frame is not held back by it.
const frameShown = () =>
  new Promise<void>((resolve) => {
    if (document.getElementById('root')?.dataset.startFrame === undefined) resolve();
    else afterNextPaint(resolve);
  });

// With a project key the client is configured before the first render, as
// without one; a client that cannot be set up leaves the page unreported.
void Promise.all([configureErrorReports().catch(() => undefined), parsed.then(styled)])
  .then(frameShown)
  .then(render);
