import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { SESSION_KEY } from '../account/backendClient';
import { readStoredLanguage } from '../shell/language';
import { applyStoredTheme, applyTheme, readStoredTheme } from '../shell/display/theme';
import { applyStoredZoom } from '../shell/display/zoom';
import { drawStartFrame } from './startFrame';

// The first frame must be what the page's own start-up settles on: the same
// language, theme and zoom as its first render and start-up effects.
const html = document.documentElement;
const zoomOf = () => (html.style as CSSStyleDeclaration & { zoom: string }).zoom;

function reset() {
  localStorage.clear();
  html.className = '';
  html.removeAttribute('style');
  document.body.innerHTML =
    '<div id="root"><noscript>off</noscript></div>' +
    ['uz-lat', 'uz', 'ru'].map((l) => `<template id="home-${l}"><main>${l}</main></template>`).join('');
}

/** What the page's start-up makes of the stored values. */
function pageOutcome() {
  const language = readStoredLanguage();
  html.className = '';
  html.removeAttribute('style');
  const theme = localStorage.getItem('vektaro_theme');
  if (theme) applyStoredTheme();
  else applyTheme(true);
  applyStoredZoom();
  return { language, dark: readStoredTheme(), zoom: zoomOf() };
}

beforeEach(reset);
afterEach(reset);

describe('the first frame', () => {
  const cases: [string, Record<string, string>][] = [
    ['nothing stored', {}],
    ['Cyrillic, light', { language: 'uz', vektaro_theme: 'light' }],
    ['Russian, dark, zoomed', { language: 'ru', vektaro_theme: 'dark', appZoomLevel: '1.25' }],
    ['an unknown language and theme', { language: 'en', vektaro_theme: 'blue' }],
    ['an empty theme, zoom out of range', { vektaro_theme: '', appZoomLevel: '5' }],
    ['zoom text with a unit', { language: 'uz-lat', appZoomLevel: ' .8px' }],
    ['zoom text without a number', { appZoomLevel: 'abc' }],
  ];
  it.each(cases)('%s: language, theme and zoom as the start-up has them', (_, stored) => {
    for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
    expect(drawStartFrame(SESSION_KEY)).toBe(true);
    const drawn = {
      language: document.getElementById('root')!.dataset.startFrame,
      dark: html.classList.contains('dark'),
      zoom: zoomOf(),
      markup: document.getElementById('root')!.innerHTML,
    };
    const stored2 = { ...stored };
    reset();
    for (const [key, value] of Object.entries(stored2)) localStorage.setItem(key, value);
    const page = pageOutcome();
    expect(drawn).toEqual({ ...page, markup: `<main>${page.language}</main>` });
  });

  it('is left to the script with a stored session', () => {
    localStorage.setItem(SESSION_KEY, '{}');
    expect(drawStartFrame(SESSION_KEY)).toBe(false);
    expect(document.getElementById('root')!.innerHTML).toBe('<noscript>off</noscript>');
    expect(html.className).toBe('');
  });

  it('is left to the script on another path', () => {
    history.replaceState(null, '', '/variant');
    try {
      expect(drawStartFrame(SESSION_KEY)).toBe(false);
      expect(document.getElementById('root')!.dataset.startFrame).toBeUndefined();
    } finally {
      history.replaceState(null, '', '/');
    }
  });
});
