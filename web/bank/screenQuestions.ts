// Normalisation used by the ticket-variant and topic screens: the shape is decided once per file,
// no question carries its global id, and pictures always come from /images/.
import { IMAGE_PREFIX, resolveImageUrl } from './resolveImageUrl';
import { answerList, fromCurrent, isObject, mediaPng, pickLang, shownKey, type Loose } from './toQuestions';
import type { QuestionLanguage, TestQuestion } from './types';

function current(list: Loose[], questionLang: string): TestQuestion[] {
  const key = shownKey(questionLang);
  return list.map((r, i) => fromCurrent(r, i, key, IMAGE_PREFIX));
}

/** Questions of a ticket file (/data/variants/vN.json); empty when the file holds none. */
export function ticketFileQuestions(value: unknown, questionLang: QuestionLanguage | string): TestQuestion[] {
  if (Array.isArray(value)) {
    const first = value[0];
    const c = first?.content;
    if (value.length > 0 && isObject(c) && ('uz_lat' in c || 'uz_cyr' in c || 'ru' in c)) return current(value, questionLang);
    return [];
  }
  if (!isObject(value) || !Array.isArray(value.data)) return [];
  return value.data
    .filter((r: Loose) => isObject(r?.question))
    .map((r: Loose, i: number) => {
      const text = pickLang(r.question, [questionLang, 'uz']);
      const image = mediaPng(r, IMAGE_PREFIX) ?? resolveImageUrl(r.photo ?? r.image, IMAGE_PREFIX);
      const status = r.answers?.status;
      const q: TestQuestion = {
        id: i + 1,
        text: typeof text === 'string' ? text : '',
        answers: answerList(pickLang(r.answers?.answer, [questionLang, 'uz'])),
        correctAnswer: status === undefined || status === null ? 1 : status,
      };
      if (image) q.image = image;
      return q;
    });
}

/** Questions of a topic file (/mavzuli2/...); empty when the file holds none. */
export function topicFileQuestions(value: unknown, questionLang: QuestionLanguage | string): TestQuestion[] {
  if (Array.isArray(value) && value.length > 0 && value[0]?.content) return current(value, questionLang);
  const list: Loose[] | undefined = Array.isArray(value)
    ? value
    : isObject(value)
      ? Array.isArray(value.data)
        ? value.data
        : Array.isArray(value.questions)
          ? value.questions
          : undefined
      : undefined;
  if (!list) return [];
  return list.map((r: Loose, i: number) => {
    const question = r?.question;
    const text = typeof question === 'string' ? question : pickLang(question, [questionLang, 'uz', 'oz']);
    const image = resolveImageUrl(r?.photo ?? r?.image, IMAGE_PREFIX);
    const status = r?.answers?.status;
    const q: TestQuestion = {
      id: i + 1,
      text: typeof text === 'string' ? text : '',
      answers: answerList(pickLang(r?.answers?.answer, [questionLang, 'uz', 'oz'])),
      // A record without a stored number of the right answer marks the first answer right.
      correctAnswer: typeof status === 'number' ? status : 1,
    };
    if (image) q.image = image;
    return q;
  });
}
