// Rendered at build time (in a document that stands in for the window) into
// the entry page's first frame: the home screen as the page's own first
// render draws it at "/" with nothing signed in, in the stored language.
import { StrictMode } from 'react';
import { renderToString } from 'react-dom/server';
import { SESSION_KEY } from '../account/backendClient';
import { LANGUAGES, LANGUAGE_KEY } from '../shell/display/startRules';
import { App } from './App';

const HEAD_ELEMENTS = /^(?:<title>[^<]*<\/title>|<(?:meta|link)\b[^>]*>)+/;

/** @public Called by scripts/start-frame.mjs at build time. */
export function renderStartFrames(): { language: string; markup: string }[] {
  return LANGUAGES.map((language) => {
    localStorage.setItem(LANGUAGE_KEY, language);
    return {
      language,
      // The screen's head elements go to the head on the client; only the body is the frame.
      markup: renderToString(
        <StrictMode>
          <App />
        </StrictMode>,
      ).replace(HEAD_ELEMENTS, ''),
    };
  });
}

/** @public Where a stored session lies, which leaves the first frame to the script (read by scripts/start-frame.mjs). */
export const sessionKey = SESSION_KEY;
