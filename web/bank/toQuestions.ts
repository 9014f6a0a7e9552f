import { IMAGE_PREFIX, resolveImageUrl } from './resolveImageUrl';
import type { ContentLanguage, QuestionLanguage, TestQuestion } from './types';

/* Records come from files that may hold older shapes, so they are read as loose objects. */
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export type Loose = any;

const FALLBACK: ContentLanguage[] = ['uz_lat', 'uz_cyr', 'ru'];

/** The `content` key shown for a question language: "oz" Latin, "uz" Cyrillic, anything else Russian. */
export function shownKey(questionLang: string): ContentLanguage {
  return questionLang === 'oz' ? 'uz_lat' : questionLang === 'uz' ? 'uz_cyr' : 'ru';
}

const present = (v: unknown) => v !== undefined && v !== null;
export const isObject = (v: unknown): v is Record<string, Loose> => typeof v === 'object' && v !== null && !Array.isArray(v);

/** The explanation in the shown language: trimmed, never blank (absent instead). */
export function explanation(izoh: unknown, key: ContentLanguage): string | undefined {
  if (typeof izoh === 'string') return izoh.trim() || undefined;
  if (!isObject(izoh)) return undefined;
  for (const k of [key, ...FALLBACK]) {
    const v = izoh[k];
    // The first non-empty entry decides; one of only blanks gives no explanation.
    if (typeof v === 'string' && v !== '') return v.trim() || undefined;
  }
  return undefined;
}

/** The shown content of a current-shape record: the shown key, else the first present language. */
export function shownContent(content: unknown, key: ContentLanguage): Loose {
  if (!isObject(content)) return undefined;
  for (const k of [key, ...FALLBACK]) if (present(content[k])) return content[k];
  return undefined;
}

export function isCurrentShape(record: Loose): boolean {
  return isObject(record) && isObject(record.content) && FALLBACK.some((k) => present(record.content[k]));
}

/** A current-shape record as a test question; the ticket and topic screens pass no global id. */
export function fromCurrent(record: Loose, index: number, key: ContentLanguage, imagePrefix: string, globalId?: string): TestQuestion {
  const c = shownContent(record?.content, key);
  const empty: TestQuestion = { id: index + 1, text: '', answers: [], correctAnswer: 1 };
  if (globalId) empty.globalId = globalId;
  if (!c || !Array.isArray(c.options) || c.options.length === 0) return empty;
  const options: Loose[] = c.options;
  const right = options.find((o) => o?.is_correct === true) ?? options[0];
  const q: TestQuestion = {
    id: index + 1,
    text: typeof c.text === 'string' ? c.text : '',
    answers: options.map((o) => ({ id: o?.id, text: o?.text })),
    correctAnswer: right?.id,
  };
  if (globalId) q.globalId = globalId;
  if (typeof record.media_url === 'string' && record.media_url.trim() !== '') q.image = resolveImageUrl(record.media_url, imagePrefix);
  const izoh = explanation(record.izoh, key);
  if (izoh !== undefined) q.izoh = izoh;
  return q;
}

/** Picture named by an older record's `media` {exist, name}: a PNG. */
export function mediaPng(record: Loose, imagePrefix: string): string | undefined {
  const media = record?.media;
  if (isObject(media) && media.exist === true && media.name) return resolveImageUrl(`${media.name}.png`, imagePrefix);
  return undefined;
}

/** Picture of a choice-list record: `media` names a PNG, else `image`. */
function mediaPicture(record: Loose, imagePrefix: string): string | undefined {
  return mediaPng(record, imagePrefix) ?? (record?.image ? resolveImageUrl(record.image, imagePrefix) : undefined);
}

/** First text among the given language codes of a per-language value. */
export function pickLang(value: unknown, codes: string[]): Loose {
  if (!isObject(value)) return undefined;
  for (const c of codes) if (present(value[c])) return value[c];
  return undefined;
}

function globalIdOf(record: Loose): string | undefined {
  const g = record?.task_info?.global_id;
  return typeof g === 'string' && g.trim() !== '' ? g.trim() : undefined;
}

/** Answer texts of an older record with ids 1, 2, 3 … */
export function answerList(texts: unknown): { id: number; text: string }[] {
  return Array.isArray(texts) ? texts.map((text, i) => ({ id: i + 1, text })) : [];
}

/**
 * Turns stored records (the current shape and two older ones) into test questions in one
 * question language. Never fails on a record of these shapes; `id` is the position in `records`.
 */
export function toQuestions(records: readonly unknown[], questionLang: QuestionLanguage | string, imagePrefix: string = IMAGE_PREFIX): TestQuestion[] {
  const key = shownKey(questionLang);
  return records.map((record: Loose, i) => {
    const globalId = globalIdOf(record);
    if (isCurrentShape(record)) return fromCurrent(record, i, key, imagePrefix, globalId);
    const q: TestQuestion = { id: i + 1, text: '', answers: [], correctAnswer: 1 };
    if (globalId) q.globalId = globalId;
    if (Array.isArray(record?.choises)) {
      const choices: Loose[] = record.choises;
      q.text = typeof record.question === 'string' ? record.question : '';
      q.answers = choices.map((c, k) => ({ id: k + 1, text: c?.text }));
      const right = choices.findIndex((c) => c?.answer === true);
      q.correctAnswer = right >= 0 ? right + 1 : 1;
      const image = mediaPicture(record, imagePrefix);
      if (image) q.image = image;
      return q;
    }
    const question = record?.question;
    const text = typeof question === 'string' ? question : pickLang(question, [questionLang, 'uz', 'oz']);
    q.text = typeof text === 'string' ? text : '';
    q.answers = answerList(pickLang(record?.answers?.answer, [questionLang, 'uz', 'oz']));
    const status = record?.answers?.status;
    q.correctAnswer = status ? status : 1;
    const image = resolveImageUrl(present(record?.photo) ? record.photo : record?.image, imagePrefix);
    if (image) q.image = image;
    return q;
  });
}
