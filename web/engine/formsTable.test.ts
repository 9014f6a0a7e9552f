import { expect, it } from 'vitest';
import {
  chooseSelection,
  formsTable,
  isQuestionRecord,
  isStoredList,
  recordsInFile,
  shuffled,
  topicFile,
} from './formsTable';

const onExit = () => undefined;
const rows = {
  base: formsTable.base({ onExit, dataSource: '/barcha.json', testName: 'Real imtihon', variant: 97 }),
  combined: formsTable.combined({
    onExit,
    dataSources: ['/barcha.json'],
    testName: 'Test (75 ta)',
    questionCount: 75,
    timeLimit: 4500,
  }),
  variant: formsTable.variant({ onExit, variant: 64 }),
  topic: formsTable.topic({ onExit, topicId: '35a', topicName: 'Yangi savollar' }),
};

it('the four forms differ only in their rows', () => {
  const t = (key: string) => (key === 'test.variant' ? 'Variant' : key);
  const summary = Object.values(rows).map((r) => [
    r.kind,
    r.stateKey,
    r.timeLimit,
    r.keepsRecords,
    r.handOn,
    r.resultNumber,
    r.tryAgain,
    r.title(t),
    r.positionLine,
    r.saveButton,
    r.fullScreen,
    r.multiRow,
  ]);
  expect(summary).toEqual([
    [
      'base',
      'testState_realImtihon_/barcha.json_20',
      1500,
      true,
      'signedIn',
      97,
      'newSelection',
      'Real imtihon',
      true,
      true,
      false,
      false,
    ],
    ['combined', 'testState_combined_75', 4500, true, 'never', 0, 'reload', 'Test (75 ta)', false, false, false, false],
    [
      'variant',
      'testState_variant_64',
      1500,
      false,
      'always',
      64,
      'sameQuestions',
      'Variant 64',
      true,
      false,
      true,
      false,
    ],
    [
      'topic',
      'testState_mavzuli_35a',
      3600,
      false,
      'always',
      35,
      'sameQuestions',
      'Yangi savollar',
      true,
      false,
      true,
      true,
    ],
  ]);
});

it.each([
  ['31', '/barcha.json'],
  ['34', '/mavzuli2/34tengaxamiyatli.json'],
  ['35a', '/mavzuli2/35a.json'],
])('topic %s reads %s', (id, file) => expect(topicFile(id)).toBe(file));

it('records of a file: its data list, else the file as a list, else its questions list', () => {
  expect(recordsInFile({ data: [1], questions: [2] })).toEqual([1]);
  expect(recordsInFile([3])).toEqual([3]);
  expect(recordsInFile({ questions: [2] })).toEqual([2]);
  expect(recordsInFile({ data: 'x' })).toBeNull();
});

it('selection: saved records of the count, else the held selection of the count, else a new one', () => {
  const row = { ...rows.base, questionCount: 2 };
  const saved = [{ content: { uz_lat: { text: 'a', options: [] } } }, { question: 'b', choises: [] }];
  expect(chooseSelection(row, [1, 2, 3], saved, [5, 6])).toEqual(saved);
  expect(chooseSelection(row, [1, 2, 3], saved.slice(1), [5, 6])).toEqual([5, 6]);
  expect(chooseSelection(row, [1, 2, 3], null, null)).toEqual([1, 2]);
  expect(chooseSelection(row, [1], null, null)).toEqual([1]);
});

it.each([
  ['nulls', [null, null]],
  ['numbers', [7, 8]],
  ['lists', [[], []]],
  ['one record and one null', [{ question: 'b', choises: [] }, null]],
  ['objects of no record shape', [{}, { content: {} }]],
])('a saved list of the count holding %s is no selection', (_what, saved) => {
  const row = { ...rows.base, questionCount: 2 };
  expect(isStoredList(saved, 2, isQuestionRecord)).toBe(false);
  expect(chooseSelection(row, [1, 2, 3], saved, null)).toEqual([1, 2]);
});

it('Fisher–Yates shuffles a copy', () => {
  const list = [1, 2, 3, 4];
  expect(shuffled(list, () => 0)).toEqual([2, 3, 4, 1]);
  expect(list).toEqual([1, 2, 3, 4]);
});
