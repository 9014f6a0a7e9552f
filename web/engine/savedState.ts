// The stored state of an unfinished test: one compact JSON text per test under
// a key of its own, holding the end of the test as an absolute time so that
// its clock runs on while the test is away.
import type { TestQuestion } from '../bank/types';
import { readStored, removeStored, writeStored } from '../shell/storage';
import type { QuestionLanguage } from '../shell/language';
import { REAL_EXAM_RESULT, type ResultNumber } from './results/resultNumbers';

const PREFIX = 'testState_';

/** Saved-state keys, one per test. */
export const savedStateKey = {
  base: (dataSource: string, questionCount: number, variant: ResultNumber = 0) =>
    // A key of its own: a random test must never be scored as an exam, nor an exam resumed as a random test.
    variant === REAL_EXAM_RESULT
      ? `${PREFIX}realImtihon_${dataSource}_${questionCount}`
      : `${PREFIX}base_${dataSource}_${questionCount}`,
  combined: (questionCount: number) => `${PREFIX}combined_${questionCount}`,
  variant: (ticket: number) => `${PREFIX}variant_${ticket}`,
  topic: (topicId: string) => `${PREFIX}mavzuli_${topicId}`,
};

/** What a stored state may hold; every member is checked before use. */
export interface SavedTestState {
  rawQuestions?: unknown;
  questions?: unknown;
  currentQuestion?: unknown;
  selectedAnswers?: unknown;
  correctAnswers?: unknown;
  revealedQuestions?: unknown;
  endsAt?: unknown;
  startedAt?: unknown;
  lang?: unknown;
  timeRemaining?: unknown;
}

/** The parsed state under the key, or null when absent, empty, unreadable or not JSON. */
export function readSavedTestState(key: string): SavedTestState | null {
  const text = readStored(key);
  if (!text) return null;
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as SavedTestState) : null;
  } catch {
    return null;
  }
}

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));
const isNumber = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

/** Seconds left for a run of the test under the key that starts now. */
export function getRemainingTime(key: string, limit: number, now: number = Date.now()): number {
  const saved = readSavedTestState(key);
  if (saved && isNumber(saved.endsAt) && saved.endsAt !== 0) {
    return clamp(Math.floor((saved.endsAt - now) / 1000), 0, limit);
  }
  if (saved && isNumber(saved.timeRemaining)) return clamp(saved.timeRemaining, 0, limit);
  return limit;
}

/** The stored start time, or now. */
export function getStartedAt(key: string, now: number = Date.now()): number {
  const saved = readSavedTestState(key);
  return saved && isNumber(saved.startedAt) ? saved.startedAt : now;
}

export function clearSavedTestState(key: string): void {
  removeStored(key);
}

/** One run's state as it is written. */
export interface RunSnapshot {
  /** Base and combined forms: the records behind the questions; null while none is held. */
  rawQuestions?: readonly unknown[] | null;
  /** Ticket and topic forms: the questions as shown. */
  questions?: readonly TestQuestion[];
  currentQuestion: number;
  selectedAnswers: Record<number, number>;
  correctAnswers: Record<number, boolean>;
  revealedQuestions: Record<number, true>;
  remaining: number;
  startedAt: number;
  lang: QuestionLanguage;
}

// A shown question with its members in their stored order; members without a value are left out.
const storedQuestion = (q: TestQuestion) => ({
  id: q.id,
  text: q.text,
  image: q.image,
  correctAnswer: q.correctAnswer,
  answers: q.answers,
  izoh: q.izoh,
});

// The question list of a run does not change between ticks, and the topic of the
// whole bank holds 1,275 questions: its JSON text is made once per list.
const listText = new WeakMap<readonly unknown[], string>();

function listJson(name: string, list: readonly unknown[], shown: boolean): string {
  let text = listText.get(list);
  if (text === undefined) {
    text = JSON.stringify(shown ? (list as TestQuestion[]).map(storedQuestion) : list);
    listText.set(list, text);
  }
  return `"${name}":${text}`;
}

/** A run's stored text in two parts: the kept list's member (made once per list) and the rest. */
interface TextParts {
  list: string | null;
  rest: string;
}

function textParts(run: RunSnapshot, now: number): TextParts {
  const rest = JSON.stringify({
    currentQuestion: run.currentQuestion,
    selectedAnswers: run.selectedAnswers,
    correctAnswers: run.correctAnswers,
    revealedQuestions: run.revealedQuestions,
    endsAt: now + run.remaining * 1000,
    startedAt: run.startedAt,
    lang: run.lang,
  });
  const list = run.rawQuestions
    ? listJson('rawQuestions', run.rawQuestions, false)
    : run.questions
      ? listJson('questions', run.questions, true)
      : null;
  return { list, rest };
}

const joined = ({ list, rest }: TextParts) => (list ? `{${list},${rest.slice(1)}` : rest);

/** The compact JSON text of a run's state, members in their stored order. */
export function savedStateText(run: RunSnapshot, now: number = Date.now()): string {
  return joined(textParts(run, now));
}

/**
 * Writes one test's states under its key, each whole. The end time is worked
 * out from the remaining time at every write, so a write is left out only when
 * its text would be byte-identical to the one this writer stored last: a jump
 * of the wall clock (the machine slept while the countdown stood) moves the
 * stored end with the next tick, as it moves the end the screen counts to.
 */
export class SavedStateWriter {
  /** The parts of the text this writer stored last; null when the value under the key is not known to be it. */
  private last: TextParts | null = null;

  constructor(readonly key: string) {}

  /**
   * False when the write failed. A failed write leaves the previous value as it
   * was: the end time in it is absolute, so it is a consistent, slightly older
   * state of the same run; removing it would throw away every answer, and the
   * mode would drop its open-test marker at the next start.
   */
  write(run: RunSnapshot, now: number = Date.now()): boolean {
    const parts = textParts(run, now);
    const last = this.last;
    // The list's text is the same string while the list is: comparing it costs nothing then.
    if (last && last.rest === parts.rest && last.list === parts.list) return true;
    const stored = writeStored(this.key, joined(parts));
    this.last = stored ? parts : null;
    return stored;
  }

  clear(): void {
    clearSavedTestState(this.key);
    this.last = null;
  }
}
