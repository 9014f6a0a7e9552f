import '../shell/styles.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { configureErrorReports } from './errorReport';
import { App } from './App';

configureErrorReports();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
