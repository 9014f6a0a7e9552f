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

const option = (id: number, text: string, right = false) => ({ id, text, is_correct: right });
/** A record of the single-language Russian file, as the mistakes test and the difficult blocks keep it. */
const russianOnly = { content: { ru: { text: 'Вопрос', options: [option(1, 'да', true), option(2, 'нет')] } } };
const choiceList = { question: 'b', choises: [{ text: 'x', answer: true }, { text: 'y' }] };
const perLanguage = { question: { uz: 'c' }, answers: { answer: { uz: ['x', 'y'] }, status: 2 } };

it('selection: saved records of the count, else the held selection of the count, else a new one', () => {
  const row = { ...rows.base, questionCount: 2 };
  const saved = [russianOnly, choiceList];
  expect(chooseSelection(row, [1, 2, 3], saved, [5, 6])).toEqual(saved);
  expect(chooseSelection(row, [1, 2, 3], saved.slice(1), [5, 6])).toEqual([5, 6]);
  expect(chooseSelection(row, [1, 2, 3], null, null)).toEqual([1, 2]);
  expect(chooseSelection(row, [1], null, null)).toEqual([1]);
});

it.each([
  ['records of one text form', [russianOnly, russianOnly]],
  ['records of the older shapes', [choiceList, perLanguage]],
])('a saved list of the count holding %s is the selection', (_what, saved) => {
  const row = { ...rows.base, questionCount: 2 };
  expect(isStoredList(saved, 2, isQuestionRecord)).toBe(true);
  expect(chooseSelection(row, [1, 2, 3], saved, null)).toBe(saved);
});

const twice = (entry: unknown) => [entry, entry];
it.each([
  ['nulls', [null, null]],
  ['numbers', [7, 8]],
  ['lists', [[], []]],
  ['one record and one null', [choiceList, null]],
  ['objects of no record shape', [{}, { content: {} }]],
  ['a null question', twice({ question: null })],
  ['a text form that is a number', twice({ content: { ru: 1 } })],
  ['an empty choice list', twice({ choises: [] })],
  ['a choice list without its question', twice({ question: null, choises: choiceList.choises })],
  ['options without their texts', twice({ content: { ru: { text: 'Q', options: [{ id: 1, is_correct: true }] } } })],
  ['an empty options list', twice({ content: { ru: { text: 'Q', options: [] } } })],
  ['a blank question text', twice({ content: { ru: { ...russianOnly.content.ru, text: ' ' } } })],
  // Shown in Uzbek Cyrillic, the number stands in for the text form and the question is blank.
  ['one text form good and another a number', twice({ content: { ...russianOnly.content, uz_cyr: 1 } })],
  ['answers in no text form', twice({ question: 'c', answers: { answer: {}, status: 1 } })],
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
