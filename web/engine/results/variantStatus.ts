import type { ResultNumber } from './resultNumbers';

/** The best result of one number. */
export interface VariantResult {
  variant: ResultNumber;
  bestScore: number;
  totalQuestions: number;
}

export type VariantStatus = 'default' | 'success' | 'failed';

export type VariantResults = Readonly<Record<ResultNumber, VariantResult>>;

/** Correct answers needed to pass: 90 % of the questions, rounded up (18 of 20, 14 of 15). */
export function passMark(totalQuestions: number): number {
  // Whole-number arithmetic: 0.9 * 70 is 63.000…01 in floating point.
  return Math.ceil((totalQuestions * 9) / 10);
}

export function statusOf(result: VariantResult | undefined): VariantStatus {
  if (!result) return 'default';
  return result.bestScore >= passMark(result.totalQuestions) ? 'success' : 'failed';
}

export function getVariantStatus(results: VariantResults, variant: ResultNumber): VariantStatus {
  return statusOf(Object.hasOwn(results, variant) ? results[variant] : undefined);
}
