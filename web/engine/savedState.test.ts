import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  getRemainingTime,
  getStartedAt,
  savedStateKey,
  SavedStateWriter,
  savedStateText,
  type RunSnapshot,
} from './savedState';

const NOW = 1_700_000_000_000;
const KEY = 'testState_variant_5';

const run = (over: Partial<RunSnapshot> = {}): RunSnapshot => ({
  questions: [
    {
      id: 1,
      text: 'Q',
      correctAnswer: 2,
      answers: [
        { id: 1, text: 'a' },
        { id: 2, text: 'b' },
      ],
      image: '/images/u1uz.webp',
    },
  ],
  currentQuestion: 1,
  selectedAnswers: { 1: 2 },
  correctAnswers: { 1: true },
  revealedQuestions: { 1: true },
  remaining: 600,
  startedAt: NOW - 1000,
  lang: 'oz',
  ...over,
});

afterEach(() => vi.restoreAllMocks());

describe('saved-state keys', () => {
  it.each([
    [savedStateKey.base('/barcha.json', 20), 'testState_base_/barcha.json_20'],
    [savedStateKey.base('/barcha.json', 20, 99), 'testState_base_/barcha.json_20'],
    [savedStateKey.base('/barcha.json', 20, 97), 'testState_realImtihon_/barcha.json_20'],
    [savedStateKey.base('/qiyin/3', 50, 96), 'testState_base_/qiyin/3_50'],
    [savedStateKey.combined(75), 'testState_combined_75'],
    [savedStateKey.variant(64), 'testState_variant_64'],
    [savedStateKey.topic('35a'), 'testState_mavzuli_35a'],
  ])('%s', (key, expected) => expect(key).toBe(expected));
});

describe('remaining time for a run that starts now', () => {
  it.each([
    ['nothing stored', null, 1500],
    ['an empty text', '', 1500],
    ['text that is not JSON', '{', 1500],
    ['an end 6 minutes away', { endsAt: NOW + 360_500 }, 360],
    ['an end that has passed', { endsAt: NOW - 5000 }, 0],
    ['an end further away than the limit', { endsAt: NOW + 9_999_000 }, 1500],
    ['no end but 90 s remaining', { timeRemaining: 90 }, 90],
    ['an end of 0 with 4,000 s remaining', { endsAt: 0, timeRemaining: 4000 }, 1500],
  ])('%s', (_what, stored, expected) => {
    if (stored !== null) localStorage.setItem(KEY, typeof stored === 'string' ? stored : JSON.stringify(stored));
    expect(getRemainingTime(KEY, 1500, NOW)).toBe(expected);
  });

  it('start time: the stored one, else now', () => {
    expect(getStartedAt(KEY, NOW)).toBe(NOW);
    localStorage.setItem(KEY, JSON.stringify({ startedAt: 42 }));
    expect(getStartedAt(KEY, NOW)).toBe(42);
  });
});

describe('writing', () => {
  it('is the compact JSON of the members in their order, the end an absolute time', () => {
    const text = savedStateText(run(), NOW);
    expect(text).toBe(
      JSON.stringify({
        questions: [
          {
            id: 1,
            text: 'Q',
            image: '/images/u1uz.webp',
            correctAnswer: 2,
            answers: [
              { id: 1, text: 'a' },
              { id: 2, text: 'b' },
            ],
          },
        ],
        currentQuestion: 1,
        selectedAnswers: { 1: 2 },
        correctAnswers: { 1: true },
        revealedQuestions: { 1: true },
        endsAt: NOW + 600_000,
        startedAt: NOW - 1000,
        lang: 'oz',
      }),
    );
  });

  it('keeps the records of a base or combined run as they were loaded, and leaves the list out while none is held', () => {
    const records = [{ task_info: { global_id: 't_1_q_1' }, content: {} }];
    expect(JSON.parse(savedStateText(run({ questions: undefined, rawQuestions: records }), NOW)).rawQuestions).toEqual(
      records,
    );
    expect(Object.keys(JSON.parse(savedStateText(run({ questions: undefined, rawQuestions: null }), NOW)))[0]).toBe(
      'currentQuestion',
    );
  });

  it('follows every change of the answers while the list text is made once', () => {
    const base = run();
    savedStateText(base, NOW);
    const stringify = vi.spyOn(JSON, 'stringify');
    const later = savedStateText(
      { ...base, currentQuestion: 1, selectedAnswers: { 1: 1 }, correctAnswers: { 1: false } },
      NOW,
    );
    expect(JSON.parse(later).selectedAnswers).toEqual({ 1: 1 });
    expect(stringify).toHaveBeenCalledTimes(1);
  });

  it('keeps the previous value whole when a write fails', () => {
    const previous = JSON.stringify({ endsAt: NOW + 1000, currentQuestion: 7, selectedAnswers: { 1: 2 } });
    localStorage.setItem(KEY, previous);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(new SavedStateWriter(KEY).write(run(), NOW)).toBe(false);
    expect(localStorage.getItem(KEY)).toBe(previous);
  });

  // [what, the run and clock of the second write, whether it is stored]
  it.each([
    ['one second later with one second less', { remaining: 599 }, NOW + 1000, false],
    ['the same run at the same time', {}, NOW, false],
    ['a tick a few milliseconds late', { remaining: 599 }, NOW + 1004, true],
    ['a tick after the wall clock jumped ten minutes', { remaining: 599 }, NOW + 601_000, true],
    ['another position', { currentQuestion: 2 }, NOW, true],
    // Trying again on a new selection: the same sheet and clock, other questions.
    [
      'the same answers on another list',
      { questions: [{ id: 1, text: 'P', correctAnswer: 1, answers: [{ id: 1, text: 'c' }] }] },
      NOW,
      true,
    ],
  ])('after a write, %s is written only when its text differs', (_what, over, now, written) => {
    const writer = new SavedStateWriter(KEY);
    writer.write(run(), NOW);
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    expect(writer.write(run(over), now)).toBe(true);
    expect(setItem).toHaveBeenCalledTimes(written ? 1 : 0);
    expect(localStorage.getItem(KEY)).toBe(savedStateText(run(over), now));
  });

  it('writes again after a failed write and after the key was cleared', () => {
    const writer = new SavedStateWriter(KEY);
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    setItem.mockImplementationOnce(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    writer.write(run(), NOW);
    writer.write(run(), NOW);
    expect(localStorage.getItem(KEY)).toBe(savedStateText(run(), NOW));
    writer.clear();
    expect(localStorage.getItem(KEY)).toBeNull();
    writer.write(run(), NOW);
    expect(setItem).toHaveBeenCalledTimes(3);
    expect(localStorage.getItem(KEY)).toBe(savedStateText(run(), NOW));
  });
});
