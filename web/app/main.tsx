import '../shell/styles.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { configureErrorReports } from './errorReport';
import { App } from './App';

function render() {
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}

// With a project key the client is configured before the first render, as
// without one; a client that cannot be set up leaves the page unreported.
void configureErrorReports()
  .catch(() => undefined)
  .then(render);
