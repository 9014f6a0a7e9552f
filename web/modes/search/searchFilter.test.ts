import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { toQuestions } from '../../bank/toQuestions';
import type { QuestionRecord, TestQuestion } from '../../bank/types';
import { SEARCH_LIMIT, searchEntries, searchQuestions } from './searchFilter';

const question = (id: number, text: string, answers: string[]): TestQuestion => ({
  id,
  globalId: `t_1_q_${id}`,
  text,
  answers: answers.map((a, i) => ({ id: i + 1, text: a })),
  correctAnswer: 1,
});

const bank = searchEntries([
  question(1, "Yo'l belgisi qanday", ['Chapga burilish', 'To‘xtash taqiqlanadi']),
  question(2, 'Svetofor  ishlamasa', ['Tartibga soluvchi', 'ДОРОЖНЫЙ знак']),
  question(3, 'Chorrahada', ['Piyodaga yo‘l bering']),
]);
const ids = (input: string) => searchQuestions(bank, input).questions.map((q) => q.id);

describe('search filter', () => {
  it.each([
    ['two letters give nothing', 'ch', []],
    ['two letters and blanks give nothing', 'ch   ', []],
    ['a third letter searches', 'cho', [3]],
    ['blanks at both ends are trimmed', '  chorra  ', [3]],
    ['letter case is ignored, Cyrillic too', 'дорожный ЗНАК', [2]],
    ['the question text', 'belgisi', [1]],
    ['an answer', 'tartibga', [2]],
    ['across the end of the question and its first answer', 'qanday chapga', [1]],
    ['across two answers', 'burilish to‘x', [1]],
    ["an apostrophe form matches only as typed (‘ is not ')", "to'xtash", []],
    ['the other form as typed', 'to‘xtash', [1]],
    ['a doubled blank only where the text has one', 'svetofor  ish', [2]],
    ['a single blank where the text has two does not match', 'svetofor ish', []],
    ['no match', 'mashina', []],
  ])('%s', (_, input, expected) => {
    expect(ids(input)).toEqual(expected);
  });

  it('shows at most 40 and marks more only when a 41st matches', () => {
    const many = (n: number) =>
      searchEntries(Array.from({ length: n }, (_, i) => question(i + 1, `savol ${i}`, ['javob'])));
    expect(searchQuestions(many(40), 'savol')).toMatchObject({ more: false });
    expect(searchQuestions(many(40), 'savol').questions).toHaveLength(40);
    const over = searchQuestions(many(41), 'savol');
    expect(over.more).toBe(true);
    expect(over.questions.map((q) => q.id)).toEqual(Array.from({ length: SEARCH_LIMIT }, (_, i) => i + 1));
  });

  it('keeps a question listed twice under two identifiers', () => {
    const twice = searchEntries([question(1, 'bir xil', ['a']), question(2, 'bir xil', ['a'])]);
    expect(searchQuestions(twice, 'bir xil').questions.map((q) => q.globalId)).toEqual(['t_1_q_1', 't_1_q_2']);
  });
});

// Figures, not a test of speed: one keystroke's filtering over the whole bank
// (goal under 16 ms). Queries that match nothing scan every question.
describe('search over the whole bank', () => {
  const records = JSON.parse(readFileSync('build/content/barcha-uz-lat.json', 'utf8')) as QuestionRecord[];
  it('prints the time of one keystroke', () => {
    const t0 = performance.now();
    const entries = searchEntries(toQuestions(records, 'oz', '/images/'));
    const prepare = performance.now() - t0;
    expect(entries).toHaveLength(records.length);
    const queries = ['yol', 'yo‘l', 'zzzz-hech-narsa', 'a', 'chorrahada', 'transport vositasi'];
    const figures = queries.map((q) => {
      const rounds = 50;
      const start = performance.now();
      for (let i = 0; i < rounds; i++) searchQuestions(entries, q);
      return `"${q}" ${((performance.now() - start) / rounds).toFixed(3)} ms`;
    });
    console.log(
      `search over ${entries.length} questions: prepare ${prepare.toFixed(1)} ms; per keystroke ${figures.join(', ')}`,
    );
  });
});
