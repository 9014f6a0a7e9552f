// Open-test markers: while a mode's test is open its screen keeps a small
// note in local storage, so that a learner who closes the program in the
// middle of a test is taken straight back into it on the next visit. A
// marker is honoured only while the engine's saved state of that test still
// exists (the real examination excepted), and only in the shapes the screens
// write themselves: anything else counts as no marker.
import { readStored, removeStored, writeStored } from '../shell/storage';
import { FIRST_TICKET, LAST_TICKET, savedStateKey } from './testFormsAndResults';
import { findTopic } from './topics';

export const RANDOM_TEST_MARKER_KEY = 'testIshlash_activeTest';
export const REAL_EXAM_MARKER_KEY = 'realImtihon_activeTest';
export const VARIANT_MARKER_KEY = 'variant_activeTest';
const TOPIC_MARKER_PREFIX = 'mavzuli_activeTest_';

/** One topic marker per account state: the signed-in learner's id, or "desktop". */
export function topicMarkerKey(userId: string | null | undefined): string {
  return TOPIC_MARKER_PREFIX + (userId ?? 'desktop');
}

function readObject(key: string): Record<string, unknown> | null {
  const text = readStored(key);
  if (text === null) return null;
  try {
    const value: unknown = JSON.parse(text);
    return value !== null && typeof value === 'object' && !Array.isArray(value)
      ? (value as Record<string, unknown>)
      : null;
  } catch {
    return null;
  }
}

function hasSavedState(key: string): boolean {
  return readStored(key) !== null;
}

// ---- Random test ----------------------------------------------------------

export const QUESTION_COUNTS = [20, 50, 75, 100] as const;
export type QuestionCount = (typeof QUESTION_COUNTS)[number];

/** Minutes offered with each count; the 20-question test has the examination's 25. */
export const COUNT_MINUTES: Record<QuestionCount, number> = { 20: 25, 50: 50, 75: 75, 100: 100 };

/** The only question file the random test starts, and so the only one a marker may name. */
export const BANK_FILE = 'barcha.json';

export interface ActiveSession {
  testStateKey?: string;
  dataFile: typeof BANK_FILE;
}

export interface RandomTestState {
  testStarted: boolean;
  activeSession: ActiveSession | null;
  questionCount: QuestionCount;
}

export const RANDOM_TEST_PICKER: RandomTestState = { testStarted: false, activeSession: null, questionCount: 20 };

export function isQuestionCount(value: unknown): value is QuestionCount {
  return QUESTION_COUNTS.some((count) => count === value);
}

/** Saved-state key of the engine form that runs a random test of this count. */
export function randomTestStateKey(count: QuestionCount): string {
  return count === 20 ? savedStateKey.base('/' + BANK_FILE, 20) : savedStateKey.combined(count);
}

/** The random-test screen's first state; removes a marker whose saved test is gone. */
export function readRandomTestMarker(): RandomTestState {
  const marker = readObject(RANDOM_TEST_MARKER_KEY);
  if (!marker || marker.testStarted !== true) return RANDOM_TEST_PICKER;
  const session = marker.activeSession;
  if (session === null || typeof session !== 'object') return RANDOM_TEST_PICKER;
  const { testStateKey, dataFile } = session as Record<string, unknown>;
  // The file name becomes part of a fetched path: a foreign write must not
  // turn it into another folder or another host.
  if (dataFile !== BANK_FILE) return RANDOM_TEST_PICKER;
  const stateKey = typeof testStateKey === 'string' && testStateKey !== '' ? testStateKey : undefined;
  if (stateKey !== undefined && !hasSavedState(stateKey)) {
    removeStored(RANDOM_TEST_MARKER_KEY);
    return RANDOM_TEST_PICKER;
  }
  return {
    testStarted: true,
    activeSession: stateKey === undefined ? { dataFile: BANK_FILE } : { testStateKey: stateKey, dataFile: BANK_FILE },
    questionCount: isQuestionCount(marker.questionCount) ? marker.questionCount : 20,
  };
}

export function writeRandomTestMarker({ testStarted, activeSession, questionCount }: RandomTestState): void {
  if (testStarted && activeSession) {
    writeStored(RANDOM_TEST_MARKER_KEY, JSON.stringify({ testStarted: true, activeSession, questionCount }));
  } else {
    removeStored(RANDOM_TEST_MARKER_KEY);
  }
}

// ---- Real examination -----------------------------------------------------

/** Open exactly while the key reads "1"; never compared with a saved state. */
export function readRealExamMarker(): boolean {
  return readStored(REAL_EXAM_MARKER_KEY) === '1';
}

export function writeRealExamMarker(started: boolean): void {
  if (started) writeStored(REAL_EXAM_MARKER_KEY, '1');
  else removeStored(REAL_EXAM_MARKER_KEY);
}

// ---- Ticket variants ------------------------------------------------------

export function isTicketNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isInteger(value) && value >= FIRST_TICKET && value <= LAST_TICKET;
}

export interface VariantScreenState {
  testStarted: boolean;
  selectedVariant: number | null;
}

export const VARIANT_PICKER: VariantScreenState = { testStarted: false, selectedVariant: null };

export function readVariantMarker(): VariantScreenState {
  const marker = readObject(VARIANT_MARKER_KEY);
  if (!marker || marker.testStarted !== true) return VARIANT_PICKER;
  const ticket = marker.selectedVariant;
  // The number names a data file and a saved state: only a real ticket.
  if (!isTicketNumber(ticket)) return VARIANT_PICKER;
  if (!hasSavedState(savedStateKey.variant(ticket))) {
    removeStored(VARIANT_MARKER_KEY);
    return VARIANT_PICKER;
  }
  return { testStarted: true, selectedVariant: ticket };
}

export function writeVariantMarker({ testStarted, selectedVariant }: VariantScreenState): void {
  if (testStarted && selectedVariant !== null) {
    writeStored(VARIANT_MARKER_KEY, JSON.stringify({ testStarted: true, selectedVariant }));
  } else {
    removeStored(VARIANT_MARKER_KEY);
  }
}

// ---- Topic tests ----------------------------------------------------------

export interface TopicScreenState {
  testStarted: boolean;
  selectedTopic: string | null;
}

export const TOPIC_PICKER: TopicScreenState = { testStarted: false, selectedTopic: null };

export function readTopicMarker(key: string): TopicScreenState {
  const marker = readObject(key);
  if (!marker || marker.testStarted !== true) return TOPIC_PICKER;
  const topicId = marker.selectedTopic;
  // The id names a data file and a saved state: only an id of the table.
  if (typeof topicId !== 'string' || !findTopic(topicId)) return TOPIC_PICKER;
  if (!hasSavedState(savedStateKey.topic(topicId))) {
    removeStored(key);
    return TOPIC_PICKER;
  }
  return { testStarted: true, selectedTopic: topicId };
}

export function writeTopicMarker(key: string, { testStarted, selectedTopic }: TopicScreenState): void {
  if (testStarted && selectedTopic !== null) {
    writeStored(key, JSON.stringify({ testStarted: true, selectedTopic }));
  } else {
    removeStored(key);
  }
}
