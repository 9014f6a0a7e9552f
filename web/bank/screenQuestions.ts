// Normalisation used by the ticket-variant and topic screens: the shape is decided once per file,
// no question carries its global id, and pictures always come from /images/.
import { IMAGE_PREFIX, resolveImageUrl } from './resolveImageUrl';
import { answerList, field, fromCurrent, isObject, mediaPng, pickLang, shownKey } from './toQuestions';
import type { QuestionLanguage, TestQuestion } from './types';

function current(list: unknown[], questionLang: string): TestQuestion[] {
  const key = shownKey(questionLang);
  return list.map((r, i) => fromCurrent(r, i, key, IMAGE_PREFIX));
}

/** Questions of a ticket file (/data/variants/vN.json); empty when the file holds none. */
export function ticketFileQuestions(value: unknown, questionLang: QuestionLanguage | string): TestQuestion[] {
  if (Array.isArray(value)) {
    const c = field(value[0], 'content');
    if (value.length > 0 && isObject(c) && ('uz_lat' in c || 'uz_cyr' in c || 'ru' in c))
      return current(value, questionLang);
    return [];
  }
  if (!isObject(value) || !Array.isArray(value.data)) return [];
  return value.data
    .filter((r) => isObject(field(r, 'question')))
    .map((r, i) => {
      const text = pickLang(field(r, 'question'), [questionLang, 'uz']);
      const image = mediaPng(r, IMAGE_PREFIX) ?? resolveImageUrl(field(r, 'photo') ?? field(r, 'image'), IMAGE_PREFIX);
      const answers = field(r, 'answers');
      const status = field(answers, 'status');
      const q: TestQuestion = {
        id: i + 1,
        text: typeof text === 'string' ? text : '',
        answers: answerList(pickLang(field(answers, 'answer'), [questionLang, 'uz'])),
        // The stored number of the right answer is handed on as it is.
        correctAnswer: (status === undefined || status === null ? 1 : status) as number,
      };
      if (image) q.image = image;
      return q;
    });
}

/** Questions of a topic file (/mavzuli2/...); empty when the file holds none. */
export function topicFileQuestions(value: unknown, questionLang: QuestionLanguage | string): TestQuestion[] {
  if (Array.isArray(value) && value.length > 0 && field(value[0], 'content')) return current(value, questionLang);
  const list: unknown[] | undefined = Array.isArray(value)
    ? value
    : isObject(value)
      ? Array.isArray(value.data)
        ? value.data
        : Array.isArray(value.questions)
          ? value.questions
          : undefined
      : undefined;
  if (!list) return [];
  return list.map((r, i) => {
    const question = field(r, 'question');
    const text = typeof question === 'string' ? question : pickLang(question, [questionLang, 'uz', 'oz']);
    const image = resolveImageUrl(field(r, 'photo') ?? field(r, 'image'), IMAGE_PREFIX);
    const answers = field(r, 'answers');
    const status = field(answers, 'status');
    const q: TestQuestion = {
      id: i + 1,
      text: typeof text === 'string' ? text : '',
      answers: answerList(pickLang(field(answers, 'answer'), [questionLang, 'uz', 'oz'])),
      // A record without a stored number of the right answer marks the first answer right.
      correctAnswer: typeof status === 'number' ? status : 1,
    };
    if (image) q.image = image;
    return q;
  });
}
