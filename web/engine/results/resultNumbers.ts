// The numbers finished tests are stored under. Ticket variants and topic tests
// share 1 to 64 (a topic result competes with the ticket of its number); the
// fixed tests sit above them.

/** The number a finished test is stored under; 0 means it is not stored. */
export type ResultNumber = number;

export const NOT_STORED: ResultNumber = 0;
export const FIRST_TICKET: ResultNumber = 1;
export const LAST_TICKET: ResultNumber = 64;
export const DIFFICULT_BLOCK_RESULT: ResultNumber = 96;
export const REAL_EXAM_RESULT: ResultNumber = 97;
export const MISTAKES_TEST_RESULT: ResultNumber = 98;
/** The random 20-question test, stored only while a learner is signed in. */
export const RANDOM_TEST_RESULT: ResultNumber = 99;

/** Highest number the online table takes. */
export const MAX_RESULT_NUMBER: ResultNumber = 100;

/** A topic is stored under the whole number of its identifier's leading digits ("35a" gives 35). */
export function topicResultNumber(topicId: string): ResultNumber {
  const digits = /^\d+/.exec(topicId)?.[0];
  return digits ? Number.parseInt(digits, 10) : NOT_STORED;
}
