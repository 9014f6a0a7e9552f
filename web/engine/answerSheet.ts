// The answers of one run: each position is answered once, the first answer
// reveals and locks it, and the right answer is judged in the text form shown
// at that moment.
import type { TestQuestion } from '../bank/types';
import type { QuestionLanguage } from '../shell/language';
import type { SavedTestState } from './savedState';

export interface AnswerSheet {
  currentQuestion: number;
  selectedAnswers: Record<number, number>;
  correctAnswers: Record<number, boolean>;
  revealedQuestions: Record<number, true>;
}

export const emptySheet = (): AnswerSheet => ({
  currentQuestion: 1,
  selectedAnswers: {},
  correctAnswers: {},
  revealedQuestions: {},
});

export const answeredCount = (sheet: AnswerSheet) => Object.keys(sheet.selectedAnswers).length;

export const isAnswered = (sheet: AnswerSheet, position: number) => Object.hasOwn(sheet.selectedAnswers, position);

/** The sheet with answer `answerId` at the current position, or null when that position is locked. */
export function recordAnswer(sheet: AnswerSheet, question: TestQuestion, answerId: number): AnswerSheet | null {
  const p = sheet.currentQuestion;
  if (sheet.revealedQuestions[p] || isAnswered(sheet, p)) return null;
  return {
    currentQuestion: p,
    selectedAnswers: { ...sheet.selectedAnswers, [p]: answerId },
    correctAnswers: { ...sheet.correctAnswers, [p]: answerId === question.correctAnswer },
    revealedQuestions: { ...sheet.revealedQuestions, [p]: true },
  };
}

export type OptionLook = 'correct' | 'incorrect' | 'default';

export function optionLook(sheet: AnswerSheet, question: TestQuestion, answerId: number): OptionLook {
  const p = question.id;
  if (!sheet.revealedQuestions[p]) return 'default';
  if (answerId === question.correctAnswer) return 'correct';
  if (sheet.selectedAnswers[p] === answerId) return 'incorrect';
  return 'default';
}

export interface Score {
  correct: number;
  incorrect: number;
  total: number;
}

/** Unanswered positions count neither way. */
export function score(sheet: AnswerSheet, total: number): Score {
  const flags = Object.values(sheet.correctAnswers);
  return { correct: flags.filter((f) => f === true).length, incorrect: flags.filter((f) => f === false).length, total };
}

/** Seconds taken: the limit less the time left, kept within 0..limit. */
export const timeTaken = (limit: number, remaining: number) => Math.min(limit, Math.max(0, limit - remaining));

/** Percentage rounded to the nearest whole number, halves up. */
export const percentage = (correct: number, total: number) =>
  total > 0 ? Math.floor((correct / total) * 100 + 0.5) : 0;

export const PASS_PERCENT = 90;

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

function positions(value: unknown): [number, unknown][] {
  if (!isObject(value)) return [];
  return Object.entries(value)
    .map(([k, v]): [number, unknown] => [Number(k), v])
    .filter(([p]) => Number.isInteger(p) && p >= 1);
}

/**
 * The stored position and answers, for questions shown now in `shownLang`.
 * Answer ids count within one text form, so when the state was written in
 * another form the stored right-or-wrong flags stay, a right answer shows as
 * the right option of the shown form and a wrong one shows no chosen option
 * (its id is replaced by 0, which names no option).
 */
export function takeUpSheet(
  saved: SavedTestState,
  questions: readonly TestQuestion[],
  shownLang: QuestionLanguage,
): AnswerSheet {
  const n = questions.length;
  const current =
    typeof saved.currentQuestion === 'number' && Number.isInteger(saved.currentQuestion) ? saved.currentQuestion : 1;
  const sameForm = saved.lang === undefined || saved.lang === shownLang;
  const sheet = emptySheet();
  sheet.currentQuestion = Math.min(Math.max(current, 1), Math.max(n, 1));
  const flags = new Map(positions(saved.correctAnswers));
  for (const [p, id] of positions(saved.selectedAnswers)) {
    if (p > n || typeof id !== 'number') continue;
    const right = flags.get(p) === true;
    sheet.selectedAnswers[p] = sameForm ? id : right ? questions[p - 1].correctAnswer : 0;
    sheet.correctAnswers[p] = right;
    sheet.revealedQuestions[p] = true;
  }
  return sheet;
}
