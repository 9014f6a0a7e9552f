import { describe, expect, it } from 'vitest';
import { translate } from '../../shell/language';
import { fillPlaceholders } from './placeholders';

describe('placeholders', () => {
  it.each([
    [
      'uz-lat',
      '50 ta savol · 1570 marta xato qilingan',
      'bu 250 ta savolda jami 5476 marta',
      'bu … ta savolda jami … marta',
    ],
    [
      'uz',
      '50 та савол · 1570 марта хато қилинган',
      'бу 250 та саволда жами 5476 марта',
      'бу … та саволда жами … марта',
    ],
    [
      'ru',
      '50 вопросов · 1570 ошибок',
      'В этих 250 вопросах пользователи ошиблись суммарно 5476 раз',
      'В этих … вопросах пользователи ошиблись суммарно … раз',
    ],
  ] as const)('fills the row and the explanation in %s', (language, row, explained, beforeLoading) => {
    expect(fillPlaceholders(translate(language, 'pages.qiyinSavollarQator'), { n: 50, x: 1570 })).toBe(row);
    const source = translate(language, 'pages.qiyinSavollarQanday');
    expect(fillPlaceholders(source, { s: 250, x: 5476 })).toContain(explained);
    expect(fillPlaceholders(source, { s: '…', x: '…' })).toContain(beforeLoading);
  });

  it('fills each placeholder once and takes "$" literally', () => {
    expect(fillPlaceholders('{n} va {n}', { n: 3 })).toBe('3 va {n}');
    expect(fillPlaceholders('{x}', { x: '$&' })).toBe('$&');
  });
});
