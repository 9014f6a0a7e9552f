// The four engine forms are rows of this one table: they share every rule of
// the engine and differ only in where their questions come from, their time
// limit, their saved-state key, what they keep in it, how a result is handed
// on, what try again does and a few marks of their screens.
import { isObject, toQuestions } from '../bank/toQuestions';
import { ticketFileQuestions, topicFileQuestions } from '../bank/screenQuestions';
import { IMAGE_PREFIX } from '../bank/resolveImageUrl';
import { fetchDataFile } from '../bank/dataFile';
import { type QuestionRecord, type TestQuestion } from '../bank/types';
import type { MessageKey, QuestionLanguage } from '../shell/language';
import { savedStateKey } from './savedState';
import { NOT_STORED, topicResultNumber, type ResultNumber } from './results/resultNumbers';

/** Supplies a test's records in order; called on every load and every try again. */
export type QuestionPoolProvider = () => Promise<QuestionRecord[]>;

export interface TestScreenConfig {
  onExit: () => void;
  /** Question file; with a `poolProvider` it only names the saved state. */
  dataSource: string;
  testName: string;
  questionCount?: number;
  /** Seconds for the whole test. */
  timeLimit?: number;
  randomize?: boolean;
  imagePrefix?: string;
  variant?: ResultNumber;
  poolProvider?: QuestionPoolProvider;
}

export interface CombinedTestConfig {
  onExit: () => void;
  dataSources: string[];
  testName: string;
  questionCount?: number;
  timeLimit?: number;
  randomize?: boolean;
  imagePrefix?: string;
}

export interface VariantTestConfig {
  onExit: () => void;
  /** Ticket number 1 to 64, also the result number. */
  variant: number;
}

export interface TopicTestConfig {
  onExit: () => void;
  topicId: string;
  topicName: string;
}

export type FormKind = 'base' | 'combined' | 'variant' | 'topic';

/** What a form's load yields before the saved state is looked at. */
export type Source =
  /** Records to select from (base, combined). */
  | { kind: 'records'; records: unknown[] }
  /** Questions made from the whole file (variant, topic). */
  | { kind: 'questions'; questions: TestQuestion[] };

export interface FormRow {
  kind: FormKind;
  stateKey: string;
  timeLimit: number;
  /** Base and combined: how many records a selection holds; the saved list must hold exactly this many. */
  questionCount: number;
  randomize: boolean;
  imagePrefix: string;
  load: (questionLang: QuestionLanguage) => Promise<Source>;
  /** Whether the records behind the questions (`rawQuestions`) are kept, else the shown `questions`. */
  keepsRecords: boolean;
  handOn: 'signedIn' | 'never' | 'always';
  resultNumber: ResultNumber;
  tryAgain: 'newSelection' | 'reload' | 'sameQuestions';
  /** Header title and loading label; `t` for the ticket form's "Variant". */
  title: (t: (key: MessageKey) => string) => string;
  /** The ticket number under the results heading; other forms show their title there. */
  ticket: number | null;
  positionLine: boolean;
  saveButton: boolean;
  fullScreen: boolean;
  multiRow: boolean;
  /** The combined form draws revealed options as framed instead of filled. */
  framedOptions: boolean;
  /** Picture limits: compact (base, combined) or wide (variant, topic). */
  widePicture: boolean;
}

export class LoadError extends Error {}

/** The records of a file: its `data` list, else the file itself as a list, else its `questions` list. */
export function recordsInFile(value: unknown): unknown[] | null {
  if (typeof value === 'object' && value !== null) {
    const v = value as { data?: unknown; questions?: unknown };
    if (Array.isArray(v.data)) return v.data;
    if (Array.isArray(value)) return value;
    if (Array.isArray(v.questions)) return v.questions;
  }
  return null;
}

async function fetchFile(path: string): Promise<unknown> {
  const file = await fetchDataFile(path);
  if (!file.ok) throw new LoadError('test.errorLoadingData');
  return file.value;
}

const fileRecords = async (path: string) => recordsInFile(await fetchFile(path)) ?? [];

export const TOPIC_ALL_QUESTIONS = '31';

export function topicFile(topicId: string): string {
  if (topicId === TOPIC_ALL_QUESTIONS) return '/barcha.json';
  if (topicId === '34') return '/mavzuli2/34tengaxamiyatli.json';
  return `/mavzuli2/${topicId}.json`;
}

const common = {
  randomize: false,
  imagePrefix: IMAGE_PREFIX,
  framedOptions: false,
};

export const formsTable = {
  base: (c: TestScreenConfig): FormRow => {
    const questionCount = c.questionCount ?? 20;
    return {
      ...common,
      kind: 'base',
      stateKey: savedStateKey.base(c.dataSource, questionCount, c.variant),
      timeLimit: c.timeLimit ?? 1500,
      questionCount,
      randomize: c.randomize ?? false,
      imagePrefix: c.imagePrefix ?? IMAGE_PREFIX,
      load: async () => ({
        kind: 'records',
        records: c.poolProvider ? await c.poolProvider() : await fileRecords(c.dataSource),
      }),
      keepsRecords: true,
      handOn: 'signedIn',
      resultNumber: c.variant ?? NOT_STORED,
      tryAgain: 'newSelection',
      title: () => c.testName,
      ticket: null,
      positionLine: true,
      saveButton: true,
      fullScreen: false,
      multiRow: false,
      widePicture: false,
    };
  },
  combined: (c: CombinedTestConfig): FormRow => {
    const questionCount = c.questionCount ?? 50;
    return {
      ...common,
      kind: 'combined',
      stateKey: savedStateKey.combined(questionCount),
      timeLimit: c.timeLimit ?? 3600,
      questionCount,
      randomize: c.randomize ?? true,
      imagePrefix: c.imagePrefix ?? IMAGE_PREFIX,
      load: async () => ({ kind: 'records', records: (await Promise.all(c.dataSources.map(fileRecords))).flat() }),
      keepsRecords: true,
      handOn: 'never',
      resultNumber: NOT_STORED,
      tryAgain: 'reload',
      title: () => c.testName,
      ticket: null,
      positionLine: false,
      saveButton: false,
      fullScreen: false,
      multiRow: false,
      framedOptions: true,
      widePicture: false,
    };
  },
  variant: (c: VariantTestConfig): FormRow => ({
    ...common,
    kind: 'variant',
    stateKey: savedStateKey.variant(c.variant),
    timeLimit: 1500,
    questionCount: 0,
    load: async (lang) => ({
      kind: 'questions',
      questions: ticketFileQuestions(await fetchFile(`/data/variants/v${c.variant}.json`), lang),
    }),
    keepsRecords: false,
    handOn: 'always',
    resultNumber: c.variant,
    tryAgain: 'sameQuestions',
    title: (t) => `${t('test.variant')} ${c.variant}`,
    ticket: c.variant,
    positionLine: true,
    saveButton: false,
    fullScreen: true,
    multiRow: false,
    widePicture: true,
  }),
  topic: (c: TopicTestConfig): FormRow => ({
    ...common,
    kind: 'topic',
    stateKey: savedStateKey.topic(c.topicId),
    timeLimit: 3600,
    questionCount: 0,
    load: async (lang) => ({
      kind: 'questions',
      questions: topicFileQuestions(await fetchFile(topicFile(c.topicId)), lang),
    }),
    keepsRecords: false,
    handOn: 'always',
    resultNumber: topicResultNumber(c.topicId),
    tryAgain: 'sameQuestions',
    title: () => c.topicName,
    ticket: null,
    positionLine: true,
    saveButton: false,
    fullScreen: true,
    multiRow: true,
    widePicture: true,
  }),
} satisfies Record<FormKind, (config: never) => FormRow>;

/** A copy shuffled by Fisher–Yates. */
export function shuffled<T>(list: readonly T[], random: () => number = Math.random): T[] {
  const copy = list.slice();
  for (let i = copy.length - 1; i > 0; i--) {
    const j = Math.floor(random() * (i + 1));
    [copy[i], copy[j]] = [copy[j], copy[i]];
  }
  return copy;
}

const TEXT_FORMS: readonly QuestionLanguage[] = ['oz', 'uz', 'ru'];

/**
 * A stored record a run can take up: in every text form it makes a question
 * with a text and a list of options, each with its id and text, which is what
 * the test screen shows. A record of no known shape, or one that would show a
 * blank question in any form (the language may change before the run resumes),
 * is none.
 */
export function isQuestionRecord(value: unknown): boolean {
  if (!isObject(value)) return false;
  return TEXT_FORMS.every((lang) => {
    const [q] = toQuestions([value], lang);
    return (
      q.text.trim() !== '' &&
      q.answers.length > 0 &&
      q.answers.every((a) => Number.isFinite(a.id) && typeof a.text === 'string')
    );
  });
}

/**
 * Whether a stored list can be taken up by a run of `count` questions: exactly
 * that many entries, each of them a question (a record, or a shown question).
 * Anything else counts as no saved state, so that blanks never become questions.
 */
export function isStoredList(list: unknown, count: number, entry: (value: unknown) => boolean): list is unknown[] {
  return Array.isArray(list) && list.length === count && list.every(entry);
}

/** A shown question as the ticket and topic forms store it. */
export const isStoredQuestion = (value: unknown) => isObject(value) && Array.isArray(value.answers);

/**
 * The selection of a base or combined run, by the first rule that applies: the
 * saved records when they are exactly `questionCount` question records; the
 * selection the form already holds when it is; else a new one from the pool.
 */
export function chooseSelection(row: FormRow, records: unknown[], saved: unknown, held: unknown[] | null): unknown[] {
  const n = row.questionCount;
  if (isStoredList(saved, n, isQuestionRecord)) return saved;
  if (held && held.length === n) return held;
  return (row.randomize ? shuffled(records) : records).slice(0, n);
}

export const questionsOf = (row: FormRow, selection: unknown[], lang: QuestionLanguage) =>
  toQuestions(selection, lang, row.imagePrefix);
