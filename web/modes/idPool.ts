// Tests and lists built from question identifiers take the records from the
// corpus of the current question language, in the identifiers' order.
import { corpusLanguage, resolveIds } from '../bank/corpus';
import type { QuestionLanguage, QuestionRecord } from '../bank/types';

/** Records of the ids in order, unknown ids skipped; nothing is loaded for an empty list. */
export function recordsForIds(ids: readonly string[], questionLang: QuestionLanguage): Promise<QuestionRecord[]> {
  return resolveIds(ids, corpusLanguage(questionLang));
}
