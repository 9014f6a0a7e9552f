import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  applyStoredZoom,
  getZoom,
  handleZoomKey,
  readStoredZoom,
  setZoom,
  subscribeZoom,
  zoomIn,
  zoomOut,
  ZOOM_KEY,
} from './zoom';

const rootZoom = () => (document.documentElement.style as CSSStyleDeclaration & { zoom: string }).zoom;

afterEach(() => document.documentElement.removeAttribute('style'));

describe('stored zoom', () => {
  it.each([
    [null, 1],
    ['', 1],
    ['abc', 1],
    ['x1.2', 1],
    ['1.25', 1.25],
    ['  1.3', 1.3],
    ['1.7px', 1.7],
    ['.8', 0.8],
    ['5', 2],
    ['0.1', 0.5],
    ['-3', 0.5],
    ['1.234', 1.234],
  ])('%j reads as %d', (stored, factor) => {
    if (stored !== null) localStorage.setItem(ZOOM_KEY, stored);
    expect(readStoredZoom()).toBe(factor);
  });

  it('is applied only when it differs from 1 and is not written back', () => {
    applyStoredZoom();
    expect(rootZoom()).toBe('');
    expect(localStorage.getItem(ZOOM_KEY)).toBeNull();

    localStorage.setItem(ZOOM_KEY, '7');
    applyStoredZoom();
    expect(getZoom()).toBe(2);
    expect(localStorage.getItem(ZOOM_KEY)).toBe('7');
  });
});

describe('setZoom', () => {
  it.each([
    [1.15, 1.2],
    [1.35, 1.4],
    [1.04, 1],
    [0.3, 0.5],
    [2.6, 2],
  ])('%d becomes %d', (value, factor) => {
    expect(setZoom(value)).toBe(factor);
    expect(getZoom()).toBe(factor);
    expect(localStorage.getItem(ZOOM_KEY)).toBe(String(factor));
  });

  it('steps from a stored 1.25 half up both ways', () => {
    localStorage.setItem(ZOOM_KEY, '1.25');
    applyStoredZoom();
    expect(getZoom()).toBe(1.25);
    expect(zoomIn()).toBe(1.4);
    localStorage.setItem(ZOOM_KEY, '1.25');
    applyStoredZoom();
    expect(zoomOut()).toBe(1.2);
  });

  it('notifies listeners also at a bound, until they unsubscribe', () => {
    const listener = vi.fn();
    const stop = subscribeZoom(listener);
    setZoom(2);
    zoomIn();
    expect(listener.mock.calls).toEqual([[2], [2]]);
    stop();
    zoomOut();
    expect(listener).toHaveBeenCalledTimes(2);
  });
});

describe('Ctrl keys', () => {
  const press = (key: string, ctrlKey = true) => {
    const event = new KeyboardEvent('keydown', { key, ctrlKey, cancelable: true });
    handleZoomKey(event);
    return event;
  };

  it.each([
    ['=', 1.1],
    ['+', 1.1],
    ['-', 0.9],
    ['0', 1],
  ])('Ctrl and %j from 1 gives %d and cancels the default', (key, factor) => {
    const event = press(key);
    expect(event.defaultPrevented).toBe(true);
    expect(getZoom()).toBe(factor);
    expect(localStorage.getItem(ZOOM_KEY)).toBe(String(factor));
  });

  it('ten presses reach 2, and keys without Ctrl or other keys are left alone', () => {
    for (let i = 0; i < 12; i++) press('=');
    expect(getZoom()).toBe(2);
    expect(press('-', false).defaultPrevented).toBe(false);
    expect(press('a').defaultPrevented).toBe(false);
    expect(getZoom()).toBe(2);
  });
});
