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

const isCount = (n: unknown): n is number => typeof n === 'number' && Number.isFinite(n);

/**
 * Whether CANDIDATE is a better result than KEPT: the higher share of
 * questions right, then the more answers right. Topic tests share their
 * numbers with the 20-question tickets, so 25 of 59 must not beat 19 of 20.
 * An equal result does not beat the kept one. A stored entry without a
 * usable total has no share and ranks below every entry that has one.
 */
export function isBetterResult(candidate: VariantResult, kept: VariantResult): boolean {
  const share = (r: VariantResult) => isCount(r.bestScore) && isCount(r.totalQuestions) && r.totalQuestions > 0;
  const [c, k] = [share(candidate), share(kept)];
  if (c && k) {
    // Cross-multiplied so that equal shares (19 of 20, 57 of 60) compare equal exactly.
    const mine = candidate.bestScore * kept.totalQuestions;
    const theirs = kept.bestScore * candidate.totalQuestions;
    if (mine !== theirs) return mine > theirs;
  } else if (c !== k) {
    return c;
  }
  return isCount(candidate.bestScore) && (!isCount(kept.bestScore) || candidate.bestScore > kept.bestScore);
}
