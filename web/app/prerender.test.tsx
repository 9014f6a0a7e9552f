import { afterEach, describe, expect, it, vi } from 'vitest';
import { SESSION_KEY } from '../account/backendClient';
import { LANGUAGE_KEY, THEME_KEY, ZOOM_KEY } from '../shell/display/startRules';
import { renderStartFrames } from './prerender';

afterEach(() => vi.restoreAllMocks());

describe('the home screen drawn at build time', () => {
  // The entry page's start script picks the drawn frame by the stored language
  // alone (and applies theme and zoom): anything else the first render read
  // would make its markup differ from the frame, and React would discard it.
  it('reads no stored key but the language, theme, zoom and session on its first render', () => {
    const read = new Set<string>();
    const getItem = Storage.prototype.getItem;
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(function (this: Storage, key: string) {
      read.add(key);
      return getItem.call(this, key);
    });
    expect(renderStartFrames().map(({ language }) => language)).toEqual(['uz-lat', 'uz', 'ru']);
    expect(read.size).toBeGreaterThan(0);
    expect([...read].filter((key) => ![LANGUAGE_KEY, THEME_KEY, ZOOM_KEY, SESSION_KEY].includes(key))).toEqual([]);
  });
});
