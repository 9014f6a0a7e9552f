// Plain text search over the bank: the query, trimmed and lower-cased, must
// occur as it is in a question's text followed by its answers.
import type { TestQuestion } from '../../bank/types';

export const SEARCH_LIMIT = 40;
export const SEARCH_MIN_CHARS = 3;

export interface SearchEntry {
  question: TestQuestion;
  /** The question text, one space, the answers joined by single spaces; lower-cased. */
  haystack: string;
}

export interface SearchResult {
  questions: TestQuestion[];
  /** More questions match than are shown. */
  more: boolean;
}

/** Done once per bank load, so a keystroke only scans. */
export function searchEntries(questions: readonly TestQuestion[]): SearchEntry[] {
  return questions.map((question) => ({
    question,
    haystack: `${question.text} ${question.answers.map((a) => a.text).join(' ')}`.toLowerCase(),
  }));
}

/** The query as it is compared: trimmed at both ends and lower-cased, nothing else. */
export function searchQuery(input: string): string {
  return input.trim().toLowerCase();
}

/** Matches in bank order, at most `SEARCH_LIMIT`; one match past the limit only marks that there are more. */
export function searchQuestions(entries: readonly SearchEntry[], input: string): SearchResult {
  const query = searchQuery(input);
  const questions: TestQuestion[] = [];
  if (query.length < SEARCH_MIN_CHARS) return { questions, more: false };
  for (const entry of entries) {
    if (!entry.haystack.includes(query)) continue;
    if (questions.length === SEARCH_LIMIT) return { questions, more: true };
    questions.push(entry.question);
  }
  return { questions, more: false };
}
