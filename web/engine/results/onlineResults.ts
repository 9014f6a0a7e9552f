// Results of a signed-in learner in the online table: one row per finished
// test, the best row per number read from the service's `best_test_results`.
import { getBackendClient } from '../../account/backendClient';
import { MAX_RESULT_NUMBER, type ResultNumber } from './resultNumbers';
import { isBetterResult, type VariantResult } from './variantStatus';

export type SaveOutcome = { success: true } | { success: false; error: string };

/** Longest time the table keeps for one test. */
const MAX_SECONDS = 7200;

function secondsTaken(seconds: number | null | undefined): number | null {
  if (typeof seconds !== 'number' || !Number.isFinite(seconds)) return null;
  return Math.min(MAX_SECONDS, Math.max(0, Math.round(seconds)));
}

/** Checks and inserts one finished test for the learner; never rejects. */
export async function insertOnlineResult(
  userId: string,
  variant: ResultNumber,
  correct: number,
  total: number,
  seconds: number | null | undefined,
): Promise<SaveOutcome> {
  if (!Number.isInteger(variant) || variant < 1 || variant > MAX_RESULT_NUMBER) {
    return { success: false, error: 'Invalid variant' };
  }
  // The real length of the test goes in, so a 15-question ticket or a topic can pass.
  if (
    !Number.isInteger(correct) ||
    !Number.isInteger(total) ||
    correct < 0 ||
    total < 1 ||
    correct > total ||
    total > 100
  ) {
    return { success: false, error: 'Invalid score' };
  }
  try {
    const { error, status } = await (await getBackendClient()).from('test_results').insert({
      user_id: userId,
      variant,
      correct_answers: correct,
      total_questions: total,
      time_taken_seconds: secondsTaken(seconds),
    });
    // The client answers a request that never reached the service with status 0.
    if (status === 0) return { success: false, error: 'Failed to save result' };
    if (error) return { success: false, error: error.message };
    return { success: true };
  } catch {
    return { success: false, error: 'Failed to save result' };
  }
}

/** The learner's best result per number, or null when the read failed. */
export async function readOnlineResults(userId: string): Promise<Record<ResultNumber, VariantResult> | null> {
  try {
    const { data, error } = await (
      await getBackendClient()
    )
      .from('best_test_results')
      .select('variant, correct_answers, total_questions')
      .eq('user_id', userId)
      .order('variant', { ascending: true });
    if (error || !Array.isArray(data)) return null;
    const map: Record<ResultNumber, VariantResult> = {};
    for (const row of data as { variant: number; correct_answers: number; total_questions: number }[]) {
      const result = { variant: row.variant, bestScore: row.correct_answers, totalQuestions: row.total_questions };
      const kept = map[row.variant];
      if (!kept || isBetterResult(result, kept)) map[row.variant] = result;
    }
    return map;
  } catch {
    return null;
  }
}
