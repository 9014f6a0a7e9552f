// The stored state of an unfinished test: one compact JSON text per test under
// a key of its own, holding the end of the test as an absolute time so that
// its clock runs on while the test is away. The run's question list, up to the
// 1,275 questions of the whole bank, is stored once per run under a key beside
// it and removed with it, so that an answer or a move rewrites only the small
// state.
import type { TestQuestion } from '../bank/types';
import { readStored, removeStored, writeStored } from '../shell/storage';
import type { QuestionLanguage } from '../shell/language';
import { REAL_EXAM_RESULT, type ResultNumber } from './results/resultNumbers';

const PREFIX = 'testState_';
// Not under PREFIX: whatever looks for tests' states never takes a list for one.
const LIST_PREFIX = 'testQuestions_';

const listKey = (stateKey: string) => LIST_PREFIX + stateKey.slice(PREFIX.length);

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
  /** Names the list stored beside the state; absent in a state written whole, list inline. */
  listId?: unknown;
  /** The stored text of the list the state names, as `readSavedRun` read it. */
  listText?: string;
}

function parseObject(text: string | null): Record<string, unknown> | null {
  if (!text) return null;
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === 'object' && value !== null && !Array.isArray(value)
      ? (value as Record<string, unknown>)
      : null;
  } catch {
    return null;
  }
}

/** The parsed state under the key, or null when absent, empty, unreadable or not JSON. */
export function readSavedTestState(key: string): SavedTestState | null {
  return parseObject(readStored(key));
}

/**
 * The state under the key with its question list, as a run takes it up. A
 * state that names its list gets the list stored beside it, only while that
 * list carries the same id: a list missing, or left by another run, gives a
 * state without a list, of which nothing is taken up. A state written whole
 * by an older start is read as it is.
 */
export function readSavedRun(key: string): SavedTestState | null {
  const saved = readSavedTestState(key);
  if (!saved || saved.listId === undefined) return saved;
  const text = readStored(listKey(key));
  const list = parseObject(text);
  const own = list !== null && typeof saved.listId === 'string' && list.listId === saved.listId;
  if (!own) return { ...saved, rawQuestions: undefined, questions: undefined };
  return { ...saved, rawQuestions: list.rawQuestions, questions: list.questions, listText: text ?? undefined };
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

/** Removes the test's state and the list beside it. */
export function clearSavedTestState(key: string): void {
  removeStored(key);
  removeStored(listKey(key));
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

// The question list of a run does not change between writes: its member's text is made once per list.
const memberText = new WeakMap<readonly unknown[], string>();

/** The list's member as it is stored, `"questions":[…]` or `"rawQuestions":[…]`; null while the run holds none. */
function listMember(run: RunSnapshot): string | null {
  const list = run.rawQuestions ?? run.questions;
  if (!list) return null;
  let text = memberText.get(list);
  if (text === undefined) {
    text = run.rawQuestions
      ? `"rawQuestions":${JSON.stringify(list)}`
      : `"questions":${JSON.stringify((list as TestQuestion[]).map(storedQuestion))}`;
    memberText.set(list, text);
  }
  return text;
}

const listText = (id: string, member: string) => `{"listId":${JSON.stringify(id)},${member}}`;

// Another run's list must never pass for this one's, also across restarts.
const newListId = () => Date.now().toString(36) + Math.random().toString(36).slice(2, 8);

// The countdown counts whole seconds, and a run that resumes takes the whole
// seconds left to the stored end, rounded down. A stored end within a second
// of the one the screen counts to therefore resumes at most a second short of
// the screen and never beyond it, which is all a written-anew end gives too.
// A timer firing some milliseconds late moves the worked-out end by that much
// at every tick: the stored end moves only by a second or more (the machine
// slept while the countdown stood, or the wall clock was set).
const END_MOVES_MS = 1000;

/**
 * Writes one test's states: the run's list once under the list key, then the
 * small state naming that list under the test's key, whole each time. A write
 * whose state text equals the one this writer stored last is left out, so a
 * tick that moves nothing writes nothing.
 */
export class SavedStateWriter {
  private readonly listKey: string;
  /** The state text this writer stored last and its end; null when the value under the key is not known to be it. */
  private last: { text: string | null; endsAt: number } | null = null;
  /**
   * The list under the list key: its id and member text, or after a resume its
   * id and stored text (a run's list is stored whole again only when it differs).
   */
  private list: { id: string; member: string } | { id: string; stored: string } | null = null;

  constructor(readonly key: string) {
    this.listKey = listKey(key);
  }

  /** The run took up the state under the key: its end and its list stay while they hold. */
  resume(saved: SavedTestState): void {
    this.last = isNumber(saved.endsAt) ? { text: null, endsAt: saved.endsAt } : null;
    this.list =
      typeof saved.listId === 'string' && saved.listText !== undefined
        ? { id: saved.listId, stored: saved.listText }
        : null;
  }

  /**
   * False when the write failed. A failed write leaves the previous values as
   * they were: the end time in them is absolute, so they are a consistent,
   * slightly older state of the same run; removing them would throw away every
   * answer, and the mode would drop its open-test marker at the next start.
   */
  write(run: RunSnapshot, now: number = Date.now()): boolean {
    const member = listMember(run);
    const listId = member === null ? undefined : this.storeList(member);
    // The list could not be stored: the state under the key keeps naming the one that is there.
    if (listId === null) return false;
    const last = this.last;
    const counted = now + run.remaining * 1000;
    const endsAt = last && Math.abs(last.endsAt - counted) < END_MOVES_MS ? last.endsAt : counted;
    const text = JSON.stringify({
      listId,
      currentQuestion: run.currentQuestion,
      selectedAnswers: run.selectedAnswers,
      correctAnswers: run.correctAnswers,
      revealedQuestions: run.revealedQuestions,
      endsAt,
      startedAt: run.startedAt,
      lang: run.lang,
    });
    if (last?.text === text) return true;
    const stored = writeStored(this.key, text);
    this.last = stored ? { text, endsAt } : null;
    return stored;
  }

  /** The id of the stored list that holds `member`, written first when none does; null when that write failed. */
  private storeList(member: string): string | null {
    const held = this.list;
    // The same list's text is the same string: comparing it costs nothing then.
    if (held && 'member' in held && held.member === member) return held.id;
    // Compared with the text the resume read, so the list is not read from storage again.
    if (held && 'stored' in held && held.stored === listText(held.id, member)) {
      this.list = { id: held.id, member };
      return held.id;
    }
    const id = newListId();
    if (!writeStored(this.listKey, listText(id, member))) return null;
    this.list = { id, member };
    return id;
  }

  clear(): void {
    clearSavedTestState(this.key);
    this.last = null;
    this.list = null;
  }
}
