// The numbers a finished test is stored under. Tickets are 1 to 64 and topics
// use the whole number their identifier starts with, so the two share 1 to 35.

export type ResultNumber = number;

/** The result is not handed to the store. */
export const NOT_STORED = 0;
export const DIFFICULT_BLOCK_RESULT = 96;
export const REAL_EXAM_RESULT = 97;
export const MISTAKES_RESULT = 98;
export const RANDOM_TEST_RESULT = 99;

/** The whole number of the leading decimal digits of a topic identifier ("35a" gives 35); 0 without any. */
export function topicResultNumber(topicId: string): ResultNumber {
  const digits = /^\d+/.exec(topicId);
  return digits ? Number(digits[0]) : NOT_STORED;
}
