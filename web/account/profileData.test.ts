import { expect, it } from 'vitest';
import {
  bestPerResultNumber,
  formatDuration,
  isGoodResult,
  registrationDays,
  resultPercent,
  storedName,
  type ProfileResultRow,
} from './profileData';

const row = (id: number, variant: number, correct: number, completed: string): ProfileResultRow => ({
  id,
  variant,
  correct_answers: correct,
  total_questions: 20,
  time_taken_seconds: id,
  completed_at: completed,
});

it('best row per result number: a higher score wins, an equal score keeps the newer row, numbers ascend', () => {
  const rows = [
    row(1, 5, 17, '2026-03-05'),
    row(2, 7, 12, '2026-03-04'),
    row(3, 97, 18, '2026-03-03'),
    row(4, 5, 19, '2026-03-02'),
    row(5, 7, 12, '2026-03-01'),
  ];
  expect(bestPerResultNumber(rows).map((r) => r.id)).toEqual([4, 2, 3]);
});

it.each([
  [19, 20, 95, true],
  [16, 20, 80, true],
  [15, 20, 75, false],
  [1, 8, 13, false],
  [1, 200, 1, false],
  [1, 3, 33, false],
  [2, 3, 67, false],
])('%i of %i is %i %%, good: %s', (correct, total, percent, good) => {
  expect(resultPercent(correct, total)).toBe(percent);
  expect(isGoodResult(percent)).toBe(good);
});

it.each([
  [0, '--:--'],
  [null, '--:--'],
  [7, '00:07'],
  [75, '01:15'],
  [7200, '120:00'],
])('time %s reads %s', (seconds, text) => {
  expect(formatDuration(seconds)).toBe(text);
});

it.each([
  [1, 0],
  [49, 2],
  [-49, 2],
  [24, 1],
])('registered %i hours away: %i days', (hours, days) => {
  const now = Date.parse('2026-06-01T12:00:00Z');
  expect(registrationDays(new Date(now - hours * 3_600_000).toISOString(), now)).toBe(days);
});

it.each([
  ['  Alisher  ', 'Alisher'],
  ['   ', null],
  ['', null],
  ['@navoiy', '@navoiy'],
])('the name field %j is stored as %j', (typed, stored) => {
  expect(storedName(typed)).toBe(stored);
});
