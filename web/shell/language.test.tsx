import { describe, expect, test } from 'vitest';
import { act, render, renderHook } from '@testing-library/react';
import { LanguageProvider, translate, useLanguage } from './language';

const wrapper = ({ children }: { children: React.ReactNode }) => <LanguageProvider>{children}</LanguageProvider>;

describe('interface language', () => {
  test.each([
    [null, 'uz-lat'],
    ['uz', 'uz'],
    ['ru', 'ru'],
    ['RU', 'uz-lat'],
    ['oz', 'uz-lat'],
    ['uz_lat', 'uz-lat'],
    [' uz', 'uz-lat'],
  ])('stored %s starts as %s and is written back', (stored, expected) => {
    if (stored !== null) localStorage.setItem('language', stored);
    const { result } = renderHook(() => useLanguage(), { wrapper });
    expect(result.current.language).toBe(expected);
    expect(localStorage.getItem('language')).toBe(expected);
  });

  test('a language change rebuilds t and questionLang and is stored', () => {
    const { result } = renderHook(() => useLanguage(), { wrapper });
    const firstT = result.current.t;
    expect(result.current.questionLang).toBe('oz');
    for (const [code, question] of [
      ['uz', 'uz'],
      ['ru', 'ru'],
      ['uz-lat', 'oz'],
    ] as const) {
      act(() => result.current.setLanguage(code));
      expect(result.current.questionLang).toBe(question);
      expect(localStorage.getItem('language')).toBe(code);
    }
    expect(result.current.t('settings.darkMode')).toBe("Qorong'u rejim");
    expect(result.current.t).not.toBe(firstT);
  });

  test('t keeps its identity while the language stays', () => {
    const { result, rerender } = renderHook(() => useLanguage(), { wrapper });
    const firstT = result.current.t;
    rerender();
    expect(result.current.t).toBe(firstT);
  });

  test('failing storage gives the default without an error', () => {
    const original = Storage.prototype.getItem;
    const originalSet = Storage.prototype.setItem;
    Storage.prototype.getItem = () => {
      throw new Error('denied');
    };
    Storage.prototype.setItem = () => {
      throw new Error('denied');
    };
    try {
      const { result } = renderHook(() => useLanguage(), { wrapper });
      expect(result.current.language).toBe('uz-lat');
    } finally {
      Storage.prototype.getItem = original;
      Storage.prototype.setItem = originalSet;
    }
  });

  test.each([
    ['seo.qidirish', 'seo.qidirish'],
    ['settings', 'settings'],
    ['', ''],
    ['setings.darkMode', 'setings.darkMode'],
    ['settings.darkMode.extra', 'settings.darkMode.extra'],
    ['settings.toString', 'settings.toString'],
    ['seo.qidirish.title', 'Savol qidirish — YHQ testlari'],
    ['pages.qiyinSavollarQator', '{n} ta savol · {x} marta xato qilingan'],
  ])('t(%j) gives %j', (key, text) => {
    expect(translate('uz-lat', key)).toBe(text);
  });

  test('useLanguage outside the provider throws', () => {
    function Reader() {
      useLanguage();
      return null;
    }
    const quiet = console.error;
    console.error = () => {};
    try {
      expect(() => render(<Reader />)).toThrow('useLanguage must be used within a LanguageProvider');
    } finally {
      console.error = quiet;
    }
  });
});
