import '../shell/styles.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { configureErrorReports } from './errorReport';
import { App } from './App';

function render() {
  const root = document.getElementById('root')!;
  const app = (
    <StrictMode>
      <App />
    </StrictMode>
  );
  // Where the entry page drew the home screen already, the first render
  // replaces it in one commit with the same screen, so nothing moves on screen.
  // (Hydrating it would let React take the entry page's own head elements for
  // the screen's, which the screen's metadata then sets aside.)
  createRoot(root).render(app);
}

// With a project key the client is configured before the first render, as
// without one; a client that cannot be set up leaves the page unreported.
void configureErrorReports()
  .catch(() => undefined)
  .then(render);
