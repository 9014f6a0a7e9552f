import { IMAGE_PREFIX, resolveImageUrl } from './resolveImageUrl';
import type { ContentLanguage, QuestionLanguage, TestQuestion } from './types';

/* Records come from files that may hold older shapes, so every field is read as `unknown` and narrowed. */

const FALLBACK: ContentLanguage[] = ['uz_lat', 'uz_cyr', 'ru'];

/** The `content` key shown for a question language: "oz" Latin, "uz" Cyrillic, anything else Russian. */
export function shownKey(questionLang: string): ContentLanguage {
  return questionLang === 'oz' ? 'uz_lat' : questionLang === 'uz' ? 'uz_cyr' : 'ru';
}

const present = (v: unknown) => v !== undefined && v !== null;
export const isObject = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);

/** A field of a stored value, or undefined when the value is no object (as `value?.key` reads it). */
export function field(value: unknown, key: string): unknown {
  return typeof value === 'object' && value !== null ? (value as Record<string, unknown>)[key] : undefined;
}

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
export function shownContent(content: unknown, key: ContentLanguage): unknown {
  if (!isObject(content)) return undefined;
  for (const k of [key, ...FALLBACK]) if (present(content[k])) return content[k];
  return undefined;
}

export function isCurrentShape(record: unknown): boolean {
  const content = field(record, 'content');
  return isObject(record) && isObject(content) && FALLBACK.some((k) => present(content[k]));
}

/** A current-shape record as a test question; the ticket and topic screens pass no global id. */
export function fromCurrent(
  record: unknown,
  index: number,
  key: ContentLanguage,
  imagePrefix: string,
  globalId?: string,
): TestQuestion {
  const c = shownContent(field(record, 'content'), key);
  const empty: TestQuestion = { id: index + 1, text: '', answers: [], correctAnswer: 1 };
  if (globalId) empty.globalId = globalId;
  const options = field(c, 'options');
  if (!c || !Array.isArray(options) || options.length === 0) return empty;
  const right: unknown = options.find((o) => field(o, 'is_correct') === true) ?? options[0];
  const text = field(c, 'text');
  // Ids and texts of the options are handed on as stored.
  const q: TestQuestion = {
    id: index + 1,
    text: typeof text === 'string' ? text : '',
    answers: options.map((o) => ({ id: field(o, 'id') as number, text: field(o, 'text') as string })),
    correctAnswer: field(right, 'id') as number,
  };
  if (globalId) q.globalId = globalId;
  const mediaUrl = field(record, 'media_url');
  if (typeof mediaUrl === 'string' && mediaUrl.trim() !== '') q.image = resolveImageUrl(mediaUrl, imagePrefix);
  const izoh = explanation(field(record, 'izoh'), key);
  if (izoh !== undefined) q.izoh = izoh;
  return q;
}

/** Picture named by an older record's `media` {exist, name}: a PNG. */
export function mediaPng(record: unknown, imagePrefix: string): string | undefined {
  const media = field(record, 'media');
  if (isObject(media) && media.exist === true && media.name)
    return resolveImageUrl(`${String(media.name)}.png`, imagePrefix);
  return undefined;
}

/** Picture of a choice-list record: `media` names a PNG, else `image`. */
function mediaPicture(record: unknown, imagePrefix: string): string | undefined {
  const image = field(record, 'image');
  return mediaPng(record, imagePrefix) ?? (image ? resolveImageUrl(image, imagePrefix) : undefined);
}

/** First text among the given language codes of a per-language value. */
export function pickLang(value: unknown, codes: string[]): unknown {
  if (!isObject(value)) return undefined;
  for (const c of codes) if (present(value[c])) return value[c];
  return undefined;
}

function globalIdOf(record: unknown): string | undefined {
  const g = field(field(record, 'task_info'), 'global_id');
  return typeof g === 'string' && g.trim() !== '' ? g.trim() : undefined;
}

/** Answer texts of an older record with ids 1, 2, 3 … */
export function answerList(texts: unknown): { id: number; text: string }[] {
  return Array.isArray(texts) ? texts.map((text: string, i) => ({ id: i + 1, text })) : [];
}

/**
 * Turns stored records (the current shape and two older ones) into test questions in one
 * question language. Never fails on a record of these shapes; `id` is the position in `records`.
 */
export function toQuestions(
  records: readonly unknown[],
  questionLang: QuestionLanguage | string,
  imagePrefix: string = IMAGE_PREFIX,
): TestQuestion[] {
  const key = shownKey(questionLang);
  return records.map((record, i) => {
    const globalId = globalIdOf(record);
    if (isCurrentShape(record)) return fromCurrent(record, i, key, imagePrefix, globalId);
    const q: TestQuestion = { id: i + 1, text: '', answers: [], correctAnswer: 1 };
    if (globalId) q.globalId = globalId;
    const question = field(record, 'question');
    const choices = field(record, 'choises');
    if (Array.isArray(choices)) {
      q.text = typeof question === 'string' ? question : '';
      q.answers = choices.map((c, k) => ({ id: k + 1, text: field(c, 'text') as string }));
      const right = choices.findIndex((c) => field(c, 'answer') === true);
      q.correctAnswer = right >= 0 ? right + 1 : 1;
      const image = mediaPicture(record, imagePrefix);
      if (image) q.image = image;
      return q;
    }
    const text = typeof question === 'string' ? question : pickLang(question, [questionLang, 'uz', 'oz']);
    q.text = typeof text === 'string' ? text : '';
    const answers = field(record, 'answers');
    q.answers = answerList(pickLang(field(answers, 'answer'), [questionLang, 'uz', 'oz']));
    // A stored number of the right answer is handed on as it is; none marks the first answer right.
    const status = field(answers, 'status');
    q.correctAnswer = (status ? status : 1) as number;
    const photo = field(record, 'photo');
    const image = resolveImageUrl(present(photo) ? photo : field(record, 'image'), imagePrefix);
    if (image) q.image = image;
    return q;
  });
}
