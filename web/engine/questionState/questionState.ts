// The signed-in learner's per-question state in the online service: wrong
// answers and saved questions. The service shows and changes only the
// learner's own rows, so no operation names the learner. Every operation
// settles with a neutral answer on failure and never rejects.
import { getBackendClient } from '../../account/backendClient';
import type { AnswerOutcome } from '../../account/backendClient';

/** One answered question as the test hands it over. */
export interface QuestionOutcome {
  globalId: string | null | undefined;
  isCorrect: boolean;
}

export interface QuestionStateCounts {
  wrong: number;
  saved: number;
}

export const MAX_RECORDED_OUTCOMES = 100;
export const DEFAULT_LIST_LIMIT = 200;

const TABLE = 'user_question_state';

/**
 * Tries of one batch. A batch is sent again only when the answer proves that
 * nothing was written: the service names the database's error, and it is one
 * that rolled the whole transaction back before it ended (a deadlock or a
 * serialization failure with another of the learner's transactions, two
 * devices finishing at once, or the wait for the learner's lock running out).
 * Any other failure (a gateway's 503, a 500 without the database's word, an
 * answer that never arrived) may follow a write, and a batch written twice
 * counts every wrong answer twice, so it is not sent again.
 */
const RECORD_TRIES = 4;
const NOTHING_WRITTEN: ReadonlySet<string> = new Set([
  '40P01', // deadlock_detected
  '40001', // serialization_failure
  '55P03', // lock_not_available
]);
const pause = (retry: number) =>
  new Promise((resolve) => setTimeout(resolve, 250 * 2 ** retry + Math.floor(Math.random() * 100)));

/** Records the outcomes of a finished test (the first 100 with an identifier); answers how many the service took. */
export async function recordAnswers(outcomes: readonly QuestionOutcome[]): Promise<number> {
  const answers: AnswerOutcome[] = outcomes
    .filter((o): o is QuestionOutcome & { globalId: string } => typeof o.globalId === 'string' && o.globalId !== '')
    .slice(0, MAX_RECORDED_OUTCOMES)
    .map((o) => ({ global_id: o.globalId, is_correct: o.isCorrect === true }));
  if (answers.length === 0) return 0;
  try {
    const client = await getBackendClient();
    for (let retry = 0; ; retry++) {
      const { data, error } = await client.rpc('record_question_answers', { p_answers: answers });
      if (!error) return typeof data === 'number' ? data : 0;
      if (!NOTHING_WRITTEN.has(error.code) || retry + 1 >= RECORD_TRIES) return 0;
      await pause(retry);
    }
  } catch {
    return 0;
  }
}

/** The saved identifiers, most recently seen first; null when the read failed. */
export async function readSavedIds(limit = DEFAULT_LIST_LIMIT): Promise<string[] | null> {
  try {
    const { data, error } = await (
      await getBackendClient()
    )
      .from(TABLE)
      .select('global_id')
      .eq('saved', true)
      .order('last_seen_at', { ascending: false })
      .limit(limit);
    if (error || !Array.isArray(data)) return null;
    return (data as { global_id: string }[]).map((row) => row.global_id);
  } catch {
    return null;
  }
}

export async function fetchSavedIds(limit = DEFAULT_LIST_LIMIT): Promise<string[]> {
  return (await readSavedIds(limit)) ?? [];
}

/** The wrongly answered identifiers, most often wrong first, then most recently seen. */
export async function fetchWrongIds(limit = DEFAULT_LIST_LIMIT): Promise<string[]> {
  try {
    const { data, error } = await (
      await getBackendClient()
    )
      .from(TABLE)
      .select('global_id, wrong_count')
      .gt('wrong_count', 0)
      .order('wrong_count', { ascending: false })
      .order('last_seen_at', { ascending: false })
      .limit(limit);
    if (error || !Array.isArray(data)) return [];
    return (data as { global_id: string }[]).map((row) => row.global_id);
  } catch {
    return [];
  }
}

/** Clears one question's wrong count, or the whole wrong list without an identifier; saved marks stay. */
export async function clearWrong(globalId?: string): Promise<boolean> {
  try {
    let query = (await getBackendClient()).from(TABLE).update({ wrong_count: 0 }).gt('wrong_count', 0);
    if (globalId !== undefined) query = query.eq('global_id', globalId);
    const { error } = await query;
    return !error;
  } catch {
    return false;
  }
}

/** Sizes of the wrong and saved lists, counted by the service without sending rows. */
export async function countQuestionState(): Promise<QuestionStateCounts> {
  const count = async (filter: 'wrong' | 'saved') => {
    const base = (await getBackendClient()).from(TABLE).select('global_id', { count: 'exact', head: true });
    const { count: n, error } = await (filter === 'wrong' ? base.gt('wrong_count', 0) : base.eq('saved', true));
    return !error && typeof n === 'number' ? n : 0;
  };
  try {
    const [wrong, saved] = await Promise.all([count('wrong'), count('saved')]);
    return { wrong, saved };
  } catch {
    return { wrong: 0, saved: 0 };
  }
}
