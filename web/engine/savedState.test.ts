import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  clearSavedTestState,
  getRemainingTime,
  getStartedAt,
  readSavedRun,
  savedStateKey,
  SavedStateWriter,
  type RunSnapshot,
} from './savedState';

const NOW = 1_700_000_000_000;
const KEY = 'testState_variant_5';
const LIST_KEY = 'testQuestions_variant_5';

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

describe('reading a run with its list', () => {
  const list = (listId: string) => JSON.stringify({ listId, questions: [{ id: 1 }] });
  // [what, the state, the value under the list key, the list the run gets]
  it.each([
    ['a state written whole by an older start', { questions: [{ id: 9 }], endsAt: 1 }, null, [{ id: 9 }]],
    ['a state naming the list beside it', { listId: 'a', endsAt: 1 }, list('a'), [{ id: 1 }]],
    ['a state whose list is missing', { listId: 'a', endsAt: 1 }, null, undefined],
    ['a state whose list is of another run', { listId: 'a', endsAt: 1 }, list('b'), undefined],
    ['a state whose list is not JSON', { listId: 'a', endsAt: 1 }, '{"listId":"a",', undefined],
    ['a state naming a list and holding one inline', { listId: 'a', questions: [{ id: 9 }] }, null, undefined],
  ])('%s', (_what, state, stored, expected) => {
    localStorage.setItem(KEY, JSON.stringify(state));
    if (stored !== null) localStorage.setItem(LIST_KEY, stored);
    const saved = readSavedRun(KEY);
    expect(saved?.questions).toEqual(expected);
    expect(saved?.rawQuestions).toBeUndefined();
  });

  it('clearing a test removes its list too', () => {
    localStorage.setItem(KEY, '{}');
    localStorage.setItem(LIST_KEY, list('a'));
    clearSavedTestState(KEY);
    expect([localStorage.getItem(KEY), localStorage.getItem(LIST_KEY)]).toEqual([null, null]);
  });
});

describe('writing', () => {
  /** How many times each key was written since the spy was set. */
  const writesBy = (setItem: { mock: { calls: unknown[][] } }) => {
    const keys = setItem.mock.calls.map(([k]) => k);
    return { state: keys.filter((k) => k === KEY).length, list: keys.filter((k) => k === LIST_KEY).length };
  };
  const storedState = () => JSON.parse(localStorage.getItem(KEY) ?? 'null');

  it('stores the list under its own key and the small state naming it, members in their order', () => {
    new SavedStateWriter(KEY).write(run(), NOW);
    const { listId } = storedState();
    expect(localStorage.getItem(LIST_KEY)).toBe(
      JSON.stringify({
        listId,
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
      }),
    );
    expect(localStorage.getItem(KEY)).toBe(
      JSON.stringify({
        listId,
        currentQuestion: 1,
        selectedAnswers: { 1: 2 },
        correctAnswers: { 1: true },
        revealedQuestions: { 1: true },
        endsAt: NOW + 600_000,
        startedAt: NOW - 1000,
        lang: 'oz',
      }),
    );
    expect(readSavedRun(KEY)?.questions).toHaveLength(1);
  });

  it('keeps the records of a base or combined run as they were loaded, and names no list while none is held', () => {
    const records = [{ task_info: { global_id: 't_1_q_1' }, content: {} }];
    new SavedStateWriter(KEY).write(run({ questions: undefined, rawQuestions: records }), NOW);
    expect(readSavedRun(KEY)?.rawQuestions).toEqual(records);
    localStorage.clear();
    new SavedStateWriter(KEY).write(run({ questions: undefined, rawQuestions: null }), NOW);
    expect(Object.keys(storedState())[0]).toBe('currentQuestion');
    expect(localStorage.getItem(LIST_KEY)).toBeNull();
  });

  // [what, the run and clock of the second write, [state written, list written], the stored end after it]
  it.each([
    ['a tick on time', { remaining: 599 }, NOW + 1000, [0, 0], NOW + 600_000],
    ['the same run at the same time', {}, NOW, [0, 0], NOW + 600_000],
    ['a tick 400 ms late', { remaining: 599 }, NOW + 1400, [0, 0], NOW + 600_000],
    ['a tick whose end moved 999 ms', { remaining: 599 }, NOW + 1999, [0, 0], NOW + 600_000],
    ['a tick whose end moved a second', { remaining: 599 }, NOW + 2000, [1, 0], NOW + 601_000],
    ['a tick after the wall clock jumped ten minutes', { remaining: 599 }, NOW + 601_000, [1, 0], NOW + 1_200_000],
    ['a tick after the wall clock was set back a minute', { remaining: 599 }, NOW - 59_000, [1, 0], NOW + 540_000],
    ['another position, 300 ms after a tick', { currentQuestion: 2 }, NOW + 300, [1, 0], NOW + 600_000],
    ['an answer', { selectedAnswers: { 1: 2, 2: 1 } }, NOW, [1, 0], NOW + 600_000],
    // Trying again on a new selection: the same sheet and clock, other questions.
    [
      'the same answers on another list',
      { questions: [{ id: 1, text: 'P', correctAnswer: 1, answers: [{ id: 1, text: 'c' }] }] },
      NOW,
      [1, 1],
      NOW + 600_000,
    ],
  ])('after a write, %s', (_what, over, now, [state, list], endsAt) => {
    const writer = new SavedStateWriter(KEY);
    writer.write(run(), NOW);
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    expect(writer.write(run(over), now)).toBe(true);
    expect(writesBy(setItem)).toEqual({ state, list });
    expect(storedState().endsAt).toBe(endsAt);
    expect(readSavedRun(KEY)?.questions).toEqual(JSON.parse(localStorage.getItem(LIST_KEY) ?? '{}').questions);
  });

  it('writes a run’s list once, however many answers, moves and ticks follow', () => {
    const writer = new SavedStateWriter(KEY);
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    const base = run({ selectedAnswers: {}, correctAnswers: {}, revealedQuestions: {} });
    let sheet = base;
    for (let p = 1; p <= 20; p++) {
      sheet = {
        ...sheet,
        currentQuestion: p,
        selectedAnswers: { ...sheet.selectedAnswers, [p]: 1 },
        remaining: 600 - p,
      };
      writer.write(sheet, NOW + p * 1000 + (p % 3) * 150);
    }
    expect(writesBy(setItem)).toEqual({ state: 20, list: 1 });
    expect(Object.keys(storedState().selectedAnswers)).toHaveLength(20);
  });

  it('a resumed run keeps the stored end and list while they hold, and stores a list of other questions anew', () => {
    new SavedStateWriter(KEY).write(run(), NOW);
    const stored = readSavedRun(KEY)!;
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    // Opened again 90.6 s later: 509 whole seconds were left.
    const resumed = new SavedStateWriter(KEY);
    resumed.resume(stored);
    resumed.write(run({ remaining: 509 }), NOW + 90_600);
    expect(writesBy(setItem)).toEqual({ state: 1, list: 0 });
    expect(storedState()).toMatchObject({ listId: stored.listId, endsAt: NOW + 600_000 });

    // The same questions in another text form.
    const other = new SavedStateWriter(KEY);
    other.resume(readSavedRun(KEY)!);
    other.write(run({ remaining: 509, questions: [{ ...run().questions![0], text: 'В' }] }), NOW + 90_600);
    expect(writesBy(setItem)).toEqual({ state: 2, list: 1 });
    expect(storedState().listId).not.toBe(stored.listId);
    expect(readSavedRun(KEY)?.questions).toMatchObject([{ text: 'В' }]);
  });

  it('keeps the previous values whole when a write fails; a failed list write leaves the state as it was', () => {
    const writer = new SavedStateWriter(KEY);
    writer.write(run(), NOW);
    const before = [localStorage.getItem(KEY), localStorage.getItem(LIST_KEY)];
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(writer.write(run({ currentQuestion: 2 }), NOW)).toBe(false);
    expect(writer.write(run({ questions: [] }), NOW)).toBe(false);
    expect(writesBy(setItem)).toEqual({ state: 1, list: 1 });
    expect([localStorage.getItem(KEY), localStorage.getItem(LIST_KEY)]).toEqual(before);
  });

  it('writes again after a failed write and after the test was cleared', () => {
    const writer = new SavedStateWriter(KEY);
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    setItem.mockImplementationOnce(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    writer.write(run(), NOW);
    writer.write(run(), NOW);
    expect(writesBy(setItem)).toEqual({ state: 1, list: 2 });
    writer.clear();
    expect([localStorage.getItem(KEY), localStorage.getItem(LIST_KEY)]).toEqual([null, null]);
    writer.write(run(), NOW);
    expect(writesBy(setItem)).toEqual({ state: 2, list: 3 });
    expect(readSavedRun(KEY)).toMatchObject({ questions: [{ text: 'Q' }], selectedAnswers: { 1: 2 } });
  });
});
