import { afterEach, describe, expect, it, vi } from 'vitest';
import { placeholderCount, rememberListCount } from './listCount';

describe('placeholder counts', () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    ['wrong', null, 6],
    ['saved', null, 2],
    ['wrong', '3', 3],
    ['saved', '3', 3],
    ['saved', '200', 6],
    ['wrong', '0', 6],
    ['saved', '0', 2],
    ['saved', '-4', 2],
    ['saved', 'abc', 2],
    ['saved', 'Infinity', 2],
    ['saved', '', 2],
  ] as const)('mode %s with %j stored gives %i', (mode, stored, expected) => {
    if (stored !== null) localStorage.setItem(`list-count:${mode}`, stored);
    expect(placeholderCount(mode)).toBe(expected);
  });

  it('unreadable storage gives the default', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    expect(placeholderCount('saved')).toBe(2);
  });

  it('keeps the uncapped number; a failing write is ignored', () => {
    rememberListCount('wrong', 200);
    expect(localStorage.getItem('list-count:wrong')).toBe('200');
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('full');
    });
    expect(() => rememberListCount('wrong', 3)).not.toThrow();
  });
});
