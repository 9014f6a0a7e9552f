import { describe, expect, it } from 'vitest';
import { toQuestions } from './toQuestions';
import { ticketFileQuestions, topicFileQuestions } from './screenQuestions';

const opt = (id: number, text: string, is_correct = false) => ({ id, text, is_correct });

// Russian list ordered differently: its right answer has id 3, the Uzbek lists' id 1.
const record = {
  task_info: { global_id: ' t_5_q_2 ', global_id2: 't_5_q_2', ticket_num: 5, order: 2 },
  media_url: 'u12uz.webp',
  content: {
    uz_lat: { text: 'Savol', options: [opt(1, 'A', true), opt(2, 'B'), opt(3, 'C')] },
    uz_cyr: { text: 'Савол', options: [opt(1, 'А', true), opt(2, 'Б'), opt(3, 'В')] },
    ru: { text: 'Вопрос', options: [opt(1, 'Б'), opt(2, 'В'), opt(3, 'А', true)] },
  },
  izoh: { uz_lat: ' Izoh ', uz_cyr: 'Изоҳ', ru: 'Пояснение' },
};

describe('toQuestions', () => {
  it('takes the right answer from the shown language list', () => {
    const [ru] = toQuestions([record], 'ru', '/images/');
    expect(ru).toEqual({
      id: 1,
      globalId: 't_5_q_2',
      text: 'Вопрос',
      image: '/images/u12uz.webp',
      correctAnswer: 3,
      answers: [
        { id: 1, text: 'Б' },
        { id: 2, text: 'В' },
        { id: 3, text: 'А' },
      ],
      izoh: 'Пояснение',
    });
    expect(toQuestions([record], 'oz')[0]).toMatchObject({ correctAnswer: 1, text: 'Savol', izoh: 'Izoh' });
    expect(toQuestions([record], 'uz')[0]).toMatchObject({ correctAnswer: 1, text: 'Савол' });
  });

  it('falls back to the first present language, explanation included', () => {
    const ruOnly = { ...record, content: { uz_lat: null, ru: record.content.ru }, izoh: { ru: 'Пояснение' } };
    expect(toQuestions([ruOnly], 'oz')[0]).toMatchObject({ text: 'Вопрос', correctAnswer: 3, izoh: 'Пояснение' });
    const latOnly = { ...record, content: { uz_lat: record.content.uz_lat } };
    expect(toQuestions([latOnly], 'ru')[0]).toMatchObject({ text: 'Savol', izoh: 'Пояснение' });
  });

  it('gives an empty question for an empty option list, and positions as ids', () => {
    const empty = { ...record, content: { uz_lat: { text: 'X', options: [] } } };
    expect(toQuestions([record, empty], 'oz')[1]).toEqual({
      id: 2,
      globalId: 't_5_q_2',
      text: '',
      answers: [],
      correctAnswer: 1,
    });
  });

  it.each([
    ['only blanks', { uz_lat: '   ', ru: 'Пояснение' }, undefined],
    ['a plain string', '  Izoh  ', 'Izoh'],
    ['missing shown key', { uz_cyr: 'Изоҳ' }, 'Изоҳ'],
    ['null', null, undefined],
  ])('explanation: %s', (_n, izoh, want) => {
    expect(toQuestions([{ ...record, izoh }], 'oz')[0].izoh).toBe(want);
  });

  it('reads the choice-list shape', () => {
    const q = toQuestions(
      [
        {
          question: 'Q',
          choises: [
            { text: 'a', answer: false },
            { text: 'b', answer: true },
          ],
          media: { exist: true, name: 'p7' },
        },
      ],
      'ru',
    );
    expect(q[0]).toEqual({
      id: 1,
      text: 'Q',
      answers: [
        { id: 1, text: 'a' },
        { id: 2, text: 'b' },
      ],
      correctAnswer: 2,
      image: '/images/p7.png',
    });
    expect(
      toQuestions([{ question: 1, choises: [{ text: 'a', answer: 'true' }], image: 'x.gif' }], 'ru')[0],
    ).toMatchObject({ text: '', correctAnswer: 1, image: '/images/x.webp' });
  });

  it('reads the per-language shape', () => {
    const old = {
      task_info: { global_id: '' },
      question: { uz: 'Савол', oz: 'Savol' },
      answers: { answer: { oz: ['a', 'b'] }, status: 2 },
      photo: 'images/u3uz',
    };
    expect(toQuestions([old], 'ru')[0]).toEqual({
      id: 1,
      text: 'Савол',
      answers: [
        { id: 1, text: 'a' },
        { id: 2, text: 'b' },
      ],
      correctAnswer: 2,
      image: '/images/u3uz.webp',
    });
    expect(toQuestions([{ question: 'Q', answers: { answer: {}, status: 0 } }], 'oz')[0]).toEqual({
      id: 1,
      text: 'Q',
      answers: [],
      correctAnswer: 1,
    });
  });
});

describe('ticket and topic screens', () => {
  it('read current records without global ids, from /images/', () => {
    for (const fn of [ticketFileQuestions, topicFileQuestions]) {
      const [q] = fn([record], 'ru');
      expect(q.globalId).toBeUndefined();
      expect(q).toMatchObject({ correctAnswer: 3, image: '/images/u12uz.webp' });
    }
    expect(ticketFileQuestions([{ content: { ru: null } }], 'oz')[0]).toEqual({
      id: 1,
      text: '',
      answers: [],
      correctAnswer: 1,
    });
  });

  it('give no questions for an empty or unknown file', () => {
    for (const v of [[], {}, null, 'x', { data: [] }]) {
      expect(ticketFileQuestions(v, 'oz')).toEqual([]);
      expect(topicFileQuestions(v, 'oz')).toEqual([]);
    }
  });

  it('read the older shapes with their own fallbacks', () => {
    const old = {
      question: { uz: 'Савол', oz: 'Savol' },
      answers: { answer: { oz: ['a'] }, status: 0 },
      media: { exist: true, name: 'm1' },
    };
    expect(ticketFileQuestions({ data: [old, { question: 'plain' }] }, 'ru')).toEqual([
      { id: 1, text: 'Савол', answers: [], correctAnswer: 0, image: '/images/m1.png' },
    ]);
    expect(topicFileQuestions({ questions: [old] }, 'ru')[0]).toEqual({
      id: 1,
      text: 'Савол',
      answers: [{ id: 1, text: 'a' }],
      correctAnswer: 0,
    });
    // Without a `media` picture a ticket record's `photo` wins over its `image`, as on the topic screen.
    const both = { question: { uz: 'Q' }, answers: {}, photo: 'u5uz', image: 'u6uz.webp' };
    expect(ticketFileQuestions({ data: [both] }, 'oz')[0].image).toBe('/images/u5uz.webp');
    expect(topicFileQuestions([both], 'oz')[0].image).toBe('/images/u5uz.webp');
  });
});
