import './styles.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { startPageAnalytics } from '../account/analytics';
import { configureErrorReports } from '../account/errorReport';
import { App } from './App';

startPageAnalytics();
configureErrorReports();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
