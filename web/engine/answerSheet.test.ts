import { describe, expect, it } from 'vitest';
import type { TestQuestion } from '../bank/types';
import { emptySheet, optionLook, percentage, recordAnswer, score, takeUpSheet, timeTaken } from './answerSheet';

const q = (id: number, correctAnswer: number): TestQuestion => ({
  id,
  text: `Q${id}`,
  correctAnswer,
  answers: [1, 2, 3].map((a) => ({ id: a, text: `A${a}` })),
});

describe('answer sheet', () => {
  it('the first answer reveals and locks the position; the look follows it', () => {
    const question = q(1, 2);
    const sheet = recordAnswer(emptySheet(), question, 3)!;
    expect(sheet.correctAnswers[1]).toBe(false);
    expect(recordAnswer(sheet, question, 2)).toBeNull();
    expect([1, 2, 3].map((a) => optionLook(sheet, question, a))).toEqual(['default', 'correct', 'incorrect']);
    expect([1, 2, 3].map((a) => optionLook(emptySheet(), question, a))).toEqual(['default', 'default', 'default']);
  });

  it('scores without counting unanswered positions either way', () => {
    const sheet = {
      ...emptySheet(),
      correctAnswers: { ...Object.fromEntries(Array.from({ length: 18 }, (_, i) => [i + 1, true])), 19: false },
    };
    expect(score(sheet, 20)).toEqual({ correct: 18, incorrect: 1, total: 20 });
  });

  it.each([
    [18, 20, 90],
    [17, 20, 85],
    [14, 15, 93],
    [1, 8, 13],
    [0, 0, 0],
  ])('%i of %i is %i %%', (correct, total, expected) => expect(percentage(correct, total)).toBe(expected));

  it.each([
    [1500, 300, 1200],
    [1500, 0, 1500],
    [1500, 1600, 0],
  ])('time taken of limit %i with %i left is %i', (limit, remaining, expected) =>
    expect(timeTaken(limit, remaining)).toBe(expected),
  );
});

describe('taking up stored answers', () => {
  const stored = {
    currentQuestion: 2,
    selectedAnswers: { 1: 2, 2: 1 },
    correctAnswers: { 1: true, 2: false },
    revealedQuestions: { 1: true, 2: true },
  };

  it('in the text form they were given in: as stored', () => {
    const sheet = takeUpSheet({ ...stored, lang: 'oz' }, [q(1, 2), q(2, 3)], 'oz');
    expect(sheet).toEqual({ ...stored });
  });

  it('in another text form: the flags stay, the right option of the shown form is marked and a wrong choice is not shown', () => {
    // In Russian the right option of question 1 has id 3 and question 2's id 1 is right.
    const questions = [q(1, 3), q(2, 1)];
    const sheet = takeUpSheet({ ...stored, lang: 'oz' }, questions, 'ru');
    expect(sheet.correctAnswers).toEqual({ 1: true, 2: false });
    expect([1, 2, 3].map((a) => optionLook(sheet, questions[0], a))).toEqual(['default', 'default', 'correct']);
    expect([1, 2, 3].map((a) => optionLook(sheet, questions[1], a))).toEqual(['correct', 'default', 'default']);
  });

  it('missing members give position 1 and empty maps', () => {
    expect(takeUpSheet({}, [q(1, 1)], 'oz')).toEqual(emptySheet());
  });
});
