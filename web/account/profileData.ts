// The profile screen's reads and write of the learner's online data and the figures made from them.
import { getBackendClient, type TestResultRow } from './backendClient';

/** How many of the newest results the profile counts. */
export const PROFILE_RESULT_LIMIT = 100;
const DAY_MS = 24 * 60 * 60 * 1000;

export type ProfileResultRow = Pick<
  TestResultRow,
  'id' | 'variant' | 'correct_answers' | 'total_questions' | 'time_taken_seconds' | 'completed_at'
>;

/** The learner's newest results, newest first; a failed read gives none. */
export async function readResultRows(userId: string): Promise<ProfileResultRow[]> {
  try {
    const { data, error } = await (
      await getBackendClient()
    )
      .from('test_results')
      .select('id, variant, correct_answers, total_questions, time_taken_seconds, completed_at')
      .eq('user_id', userId)
      .order('completed_at', { ascending: false })
      .limit(PROFILE_RESULT_LIMIT);
    return error || !data ? [] : (data as ProfileResultRow[]);
  } catch {
    return [];
  }
}

/** Whole days since the learner's profile was made; null when it cannot be read. */
export async function readRegistrationDays(userId: string, now: () => number = Date.now): Promise<number | null> {
  try {
    const client = await getBackendClient();
    const { data, error } = await client.from('profiles').select('created_at').eq('id', userId).single();
    if (error || !data) {
      console.error('Error fetching profile created_at:', error);
      return null;
    }
    return registrationDays((data as { created_at: string }).created_at, now());
  } catch (error) {
    console.error('Registration age error:', error);
    return null;
  }
}

/** A name field as stored: trimmed, and null when nothing is left. */
export function storedName(value: string): string | null {
  const trimmed = value.trim();
  return trimmed === '' ? null : trimmed;
}

/**
 * Stores the learner's two name fields. The service's refusal comes back as
 * `error`; a request that cannot go out throws.
 */
export async function saveProfileNames(
  userId: string,
  names: { username: string; fullName: string },
): Promise<{ error: { message: string } | null }> {
  const { error } = await (
    await getBackendClient()
  )
    .from('profiles')
    .update({ username: storedName(names.username), full_name: storedName(names.fullName) })
    .eq('id', userId);
  return { error };
}

export function registrationDays(createdAt: string, now: number): number {
  return Math.floor(Math.abs(now - new Date(createdAt).getTime()) / DAY_MS);
}

/**
 * The best row of each result number, in ascending number order. Rows come
 * newest first, so on equal scores the newer row stays.
 */
export function bestPerResultNumber(rows: ProfileResultRow[]): ProfileResultRow[] {
  const best = new Map<number, ProfileResultRow>();
  for (const row of rows) {
    const held = best.get(row.variant);
    if (!held || row.correct_answers > held.correct_answers) best.set(row.variant, row);
  }
  return [...best.values()].sort((a, b) => a.variant - b.variant);
}

/** Percent rounded to a whole number, halves up, in whole-number arithmetic. */
export function resultPercent(correct: number, total: number): number {
  if (total <= 0) return 0;
  return Math.floor((200 * correct + total) / (2 * total));
}

/** A result counts as good on the profile from 80 %. */
export function isGoodResult(percent: number): boolean {
  return percent >= 80;
}

/** "--:--" without a time, else minutes and seconds with at least two digits each. */
export function formatDuration(seconds: number | null | undefined): string {
  if (!seconds) return '--:--';
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${pad(Math.floor(seconds / 60))}:${pad(seconds % 60)}`;
}

export function formatResultDate(completedAt: string): string {
  return new Date(completedAt).toLocaleDateString('uz-UZ');
}
