import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { SESSION_KEY } from '../account/backendClient';
import { readStoredLanguage } from '../shell/language';
import { applyStartupTheme } from '../shell/display/theme';
import { applyStoredZoom } from '../shell/display/zoom';
import { applyStartDisplay, drawStartFrame } from './startFrame';

// The first frame must be what the page's own start-up settles on: the same
// language, theme and zoom as its first render and start-up effects.
const html = document.documentElement;
const zoomOf = () => (html.style as CSSStyleDeclaration & { zoom: string }).zoom;

function reset(stored: Record<string, string> = {}) {
  localStorage.clear();
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
  html.className = '';
  html.removeAttribute('style');
  document.body.innerHTML =
    '<div id="root"><noscript>off</noscript></div>' +
    ['uz-lat', 'uz', 'ru'].map((l) => `<template id="home-${l}"><main>${l}</main></template>`).join('');
}

/** What the entry page's start scripts draw. */
function startScripts() {
  applyStartDisplay();
  const drawn = drawStartFrame(SESSION_KEY);
  const root = document.getElementById('root')!;
  return {
    drawn,
    language: root.dataset.startFrame,
    dark: html.classList.contains('dark'),
    zoom: zoomOf(),
    markup: root.innerHTML,
  };
}

/** What the page's first render and start-up effects make of the same stored values. */
function pageOutcome() {
  const language = readStoredLanguage();
  applyStartupTheme();
  applyStoredZoom();
  return { language, dark: html.classList.contains('dark'), zoom: zoomOf() };
}

beforeEach(() => reset());
afterEach(() => {
  reset();
  history.replaceState(null, '', '/');
});

const cases: [string, Record<string, string>][] = [
  ['nothing stored', {}],
  ['Cyrillic, light', { language: 'uz', vektaro_theme: 'light' }],
  ['Russian, dark, zoomed', { language: 'ru', vektaro_theme: 'dark', appZoomLevel: '1.25' }],
  ['an unknown language and theme', { language: 'en', vektaro_theme: 'blue' }],
  ['an empty theme, zoom out of range', { vektaro_theme: '', appZoomLevel: '5' }],
  ['zoom text with a unit', { language: 'uz-lat', appZoomLevel: ' .8px' }],
  ['zoom text without a number', { appZoomLevel: 'abc' }],
];

describe('the first frame', () => {
  it.each(cases)('%s: language, theme and zoom as the start-up has them', (_, stored) => {
    reset(stored);
    const drawn = startScripts();
    reset(stored);
    const page = pageOutcome();
    expect(drawn).toEqual({ drawn: true, ...page, markup: `<main>${page.language}</main>` });
  });

  it.each(cases)('%s, on another path: theme and zoom as the start-up has them, no frame drawn', (_, stored) => {
    history.replaceState(null, '', '/variant');
    reset(stored);
    const drawn = startScripts();
    reset(stored);
    const { dark, zoom } = pageOutcome();
    expect(drawn).toEqual({ drawn: false, language: undefined, dark, zoom, markup: '<noscript>off</noscript>' });
  });

  it('is left to the script with a stored session, in the stored theme', () => {
    reset({ [SESSION_KEY]: '{}', vektaro_theme: 'light' });
    expect(startScripts()).toEqual({
      drawn: false,
      language: undefined,
      dark: false,
      zoom: '',
      markup: '<noscript>off</noscript>',
    });
  });
});
