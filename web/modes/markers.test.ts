import { describe, expect, it } from 'vitest';
import {
  RANDOM_TEST_MARKER_KEY,
  REAL_EXAM_MARKER_KEY,
  VARIANT_MARKER_KEY,
  randomTestStateKey,
  readRandomTestMarker,
  readRealExamMarker,
  readTopicMarker,
  readVariantMarker,
  topicMarkerKey,
  writeRandomTestMarker,
  writeRealExamMarker,
  writeTopicMarker,
  writeVariantMarker,
} from './markers';
import { TOPICS } from './topics';

const SAVED = '{"currentQuestion":1}';
const session = (extra: object = {}) => ({ testStateKey: 'testState_combined_50', dataFile: 'barcha.json', ...extra });

function store(entries: Record<string, unknown>) {
  for (const [key, value] of Object.entries(entries)) {
    localStorage.setItem(key, typeof value === 'string' ? value : JSON.stringify(value));
  }
}

describe('random-test marker', () => {
  const picker = { testStarted: false, activeSession: null, questionCount: 20 };
  it.each([
    ['absent', {}, picker, 'absent'],
    ['not JSON', { [RANDOM_TEST_MARKER_KEY]: '{oops' }, picker, 'kept'],
    ['JSON null', { [RANDOM_TEST_MARKER_KEY]: 'null' }, picker, 'kept'],
    [
      'testStarted missing',
      { [RANDOM_TEST_MARKER_KEY]: { activeSession: session(), questionCount: 50 } },
      picker,
      'kept',
    ],
    [
      'testStarted "true"',
      { [RANDOM_TEST_MARKER_KEY]: { testStarted: 'true', activeSession: session(), questionCount: 50 } },
      picker,
      'kept',
    ],
    ['activeSession missing', { [RANDOM_TEST_MARKER_KEY]: { testStarted: true, questionCount: 50 } }, picker, 'kept'],
    [
      'saved state gone',
      { [RANDOM_TEST_MARKER_KEY]: { testStarted: true, activeSession: session(), questionCount: 50 } },
      picker,
      'absent',
    ],
    [
      'another data file',
      {
        [RANDOM_TEST_MARKER_KEY]: {
          testStarted: true,
          activeSession: session({ dataFile: '/evil.example/x.json' }),
          questionCount: 50,
        },
        testState_combined_50: SAVED,
      },
      picker,
      'kept',
    ],
    [
      'a sibling bank file',
      {
        [RANDOM_TEST_MARKER_KEY]: {
          testStarted: true,
          activeSession: session({ dataFile: 'barcha-ru.json' }),
          questionCount: 50,
        },
        testState_combined_50: SAVED,
      },
      picker,
      'kept',
    ],
    [
      'valid',
      {
        [RANDOM_TEST_MARKER_KEY]: { testStarted: true, activeSession: session(), questionCount: 50 },
        testState_combined_50: SAVED,
      },
      { testStarted: true, activeSession: session(), questionCount: 50 },
      'kept',
    ],
    [
      'count 30',
      {
        [RANDOM_TEST_MARKER_KEY]: { testStarted: true, activeSession: session(), questionCount: 30 },
        testState_combined_50: SAVED,
      },
      { testStarted: true, activeSession: session(), questionCount: 20 },
      'kept',
    ],
    [
      'count "50"',
      {
        [RANDOM_TEST_MARKER_KEY]: { testStarted: true, activeSession: session(), questionCount: '50' },
        testState_combined_50: SAVED,
      },
      { testStarted: true, activeSession: session(), questionCount: 20 },
      'kept',
    ],
    [
      'count missing',
      { [RANDOM_TEST_MARKER_KEY]: { testStarted: true, activeSession: session() }, testState_combined_50: SAVED },
      { testStarted: true, activeSession: session(), questionCount: 20 },
      'kept',
    ],
    [
      'no saved-state key: no check',
      {
        [RANDOM_TEST_MARKER_KEY]: { testStarted: true, activeSession: { dataFile: 'barcha.json' }, questionCount: 100 },
      },
      { testStarted: true, activeSession: { dataFile: 'barcha.json' }, questionCount: 100 },
      'kept',
    ],
  ])('%s', (_, entries, expected, marker) => {
    store(entries);
    expect(readRandomTestMarker()).toEqual(expected);
    expect(localStorage.getItem(RANDOM_TEST_MARKER_KEY) === null ? 'absent' : 'kept').toBe(marker);
  });

  it('is written while a test is open and removed otherwise', () => {
    const activeSession = { testStateKey: randomTestStateKey(20), dataFile: 'barcha.json' as const };
    writeRandomTestMarker({ testStarted: true, activeSession, questionCount: 20 });
    expect(localStorage.getItem(RANDOM_TEST_MARKER_KEY)).toBe(
      '{"testStarted":true,"activeSession":{"testStateKey":"testState_base_/barcha.json_20","dataFile":"barcha.json"},"questionCount":20}',
    );
    writeRandomTestMarker({ testStarted: true, activeSession: null, questionCount: 20 });
    expect(localStorage.getItem(RANDOM_TEST_MARKER_KEY)).toBeNull();
  });

  it.each([
    [20, 'testState_base_/barcha.json_20'],
    [50, 'testState_combined_50'],
    [75, 'testState_combined_75'],
    [100, 'testState_combined_100'],
  ] as const)('count %d runs under %s', (count, key) => {
    expect(randomTestStateKey(count)).toBe(key);
  });
});

describe('real-examination marker', () => {
  it.each([
    [null, false],
    ['1', true],
    ['true', false],
    ['', false],
  ])('%j opens the examination: %s', (stored, open) => {
    if (stored !== null) localStorage.setItem(REAL_EXAM_MARKER_KEY, stored);
    expect(readRealExamMarker()).toBe(open);
  });

  it('is "1" while open and absent otherwise', () => {
    writeRealExamMarker(true);
    expect(localStorage.getItem(REAL_EXAM_MARKER_KEY)).toBe('1');
    writeRealExamMarker(false);
    expect(localStorage.getItem(REAL_EXAM_MARKER_KEY)).toBeNull();
  });
});

describe('variant marker', () => {
  const picker = { testStarted: false, selectedVariant: null };
  it.each([
    ['absent', {}, picker, 'absent'],
    ['not JSON', { [VARIANT_MARKER_KEY]: 'x' }, picker, 'kept'],
    [
      'testStarted false',
      { [VARIANT_MARKER_KEY]: { testStarted: false, selectedVariant: 5 }, testState_variant_5: SAVED },
      picker,
      'kept',
    ],
    ['ticket missing', { [VARIANT_MARKER_KEY]: { testStarted: true } }, picker, 'kept'],
    [
      'ticket 0',
      { [VARIANT_MARKER_KEY]: { testStarted: true, selectedVariant: 0 }, testState_variant_0: SAVED },
      picker,
      'kept',
    ],
    [
      'ticket 65',
      { [VARIANT_MARKER_KEY]: { testStarted: true, selectedVariant: 65 }, testState_variant_65: SAVED },
      picker,
      'kept',
    ],
    [
      'ticket 2.5',
      { [VARIANT_MARKER_KEY]: { testStarted: true, selectedVariant: 2.5 }, 'testState_variant_2.5': SAVED },
      picker,
      'kept',
    ],
    [
      'ticket "5"',
      { [VARIANT_MARKER_KEY]: { testStarted: true, selectedVariant: '5' }, testState_variant_5: SAVED },
      picker,
      'kept',
    ],
    ['saved state gone', { [VARIANT_MARKER_KEY]: { testStarted: true, selectedVariant: 5 } }, picker, 'absent'],
    [
      'valid',
      { [VARIANT_MARKER_KEY]: { testStarted: true, selectedVariant: 64 }, testState_variant_64: SAVED },
      { testStarted: true, selectedVariant: 64 },
      'kept',
    ],
  ])('%s', (_, entries, expected, marker) => {
    store(entries);
    expect(readVariantMarker()).toEqual(expected);
    expect(localStorage.getItem(VARIANT_MARKER_KEY) === null ? 'absent' : 'kept').toBe(marker);
  });

  it('is written while a ticket is open and removed otherwise', () => {
    writeVariantMarker({ testStarted: true, selectedVariant: 5 });
    expect(localStorage.getItem(VARIANT_MARKER_KEY)).toBe('{"testStarted":true,"selectedVariant":5}');
    writeVariantMarker({ testStarted: false, selectedVariant: 5 });
    expect(localStorage.getItem(VARIANT_MARKER_KEY)).toBeNull();
  });
});

describe('topic marker', () => {
  const key = topicMarkerKey(undefined);
  const picker = { testStarted: false, selectedTopic: null };
  it.each([
    ['absent', {}, picker, 'absent'],
    ['not JSON', { [key]: '[' }, picker, 'kept'],
    ['topic missing', { [key]: { testStarted: true } }, picker, 'kept'],
    ['empty topic', { [key]: { testStarted: true, selectedTopic: '' }, testState_mavzuli_: SAVED }, picker, 'kept'],
    [
      'topic 32 is not offered',
      { [key]: { testStarted: true, selectedTopic: '32' }, testState_mavzuli_32: SAVED },
      picker,
      'kept',
    ],
    [
      'topic 35b is not offered',
      { [key]: { testStarted: true, selectedTopic: '35b' }, testState_mavzuli_35b: SAVED },
      picker,
      'kept',
    ],
    [
      'a path as topic',
      { [key]: { testStarted: true, selectedTopic: '../x' }, 'testState_mavzuli_../x': SAVED },
      picker,
      'kept',
    ],
    [
      'topic as a number',
      { [key]: { testStarted: true, selectedTopic: 5 }, testState_mavzuli_5: SAVED },
      picker,
      'kept',
    ],
    ['saved state gone', { [key]: { testStarted: true, selectedTopic: '35a' } }, picker, 'absent'],
    [
      'valid',
      { [key]: { testStarted: true, selectedTopic: '35a' }, testState_mavzuli_35a: SAVED },
      { testStarted: true, selectedTopic: '35a' },
      'kept',
    ],
  ])('%s', (_, entries, expected, marker) => {
    store(entries);
    expect(readTopicMarker(key)).toEqual(expected);
    expect(localStorage.getItem(key) === null ? 'absent' : 'kept').toBe(marker);
  });

  it('belongs to one account state; the other key stays untouched', () => {
    const learner = topicMarkerKey('user-1');
    expect([key, learner]).toEqual(['mavzuli_activeTest_desktop', 'mavzuli_activeTest_user-1']);
    store({ [key]: { testStarted: true, selectedTopic: '5' }, testState_mavzuli_5: SAVED });
    expect(readTopicMarker(learner)).toEqual(picker);
    writeTopicMarker(learner, picker);
    expect(localStorage.getItem(key)).not.toBeNull();
    writeTopicMarker(learner, { testStarted: true, selectedTopic: '31' });
    expect(localStorage.getItem(learner)).toBe('{"testStarted":true,"selectedTopic":"31"}');
  });
});

describe('topic table', () => {
  it('offers 34 topics in screen order, without 32 and 35b', () => {
    const ids = TOPICS.map((topic) => topic.id);
    expect(ids).toHaveLength(34);
    expect(new Set(ids).size).toBe(34);
    expect(ids.slice(0, 3)).toEqual(['31', '35a', '1']);
    expect(ids).not.toContain('32');
    expect(ids).not.toContain('35b');
  });

  it('keeps the odd first letters of two Cyrillic names', () => {
    const byId = new Map(TOPICS.map((topic) => [topic.id, topic]));
    expect(byId.get('15')?.name.uz_cyr.codePointAt(0)).toBe(0x54); // Latin capital T
    expect(byId.get('27')?.name.uz_cyr).toBe('ҳаракатланиш тақиқланадиган вазиятлар');
  });
});
