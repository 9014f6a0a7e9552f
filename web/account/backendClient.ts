// The one client of the online account service. Its library is loaded, and
// the client made, the first time something asks for it: at start-up only
// when a session is stored, otherwise when the learner signs in. Every part
// of the page that reads or writes online data takes it from
// `getBackendClient`; nothing creates a second one.
import type { SupabaseClient, User } from '@supabase/supabase-js';
import { readStored } from '../shell/storage';

/** Where the client keeps the session: "sb-" + the project reference (the host name's first label) + "-auth-token". */
export const SESSION_KEY = `sb-${projectReference(__BACKEND_URL__)}-auth-token`;

function projectReference(url: string): string {
  try {
    return new URL(url).hostname.split('.')[0];
  } catch {
    return '';
  }
}

let loading: Promise<SupabaseClient> | undefined;
let loaded: SupabaseClient | undefined;
const waiting = new Set<(client: SupabaseClient) => void>();

/** The client, made on first use. */
export function getBackendClient(): Promise<SupabaseClient> {
  loading ??= import('@supabase/supabase-js').then(({ createClient }) => {
    loaded = createClient(__BACKEND_URL__, __BACKEND_ANON_KEY__, {
      auth: {
        storage: typeof window !== 'undefined' ? window.localStorage : undefined,
        storageKey: SESSION_KEY,
        persistSession: true,
        autoRefreshToken: true,
        // Sign-in is by password only; the page address never carries a session.
        detectSessionInUrl: false,
      },
    });
    for (const listener of waiting) listener(loaded);
    waiting.clear();
    return loaded;
  });
  return loading;
}

/**
 * Calls `listener` with the client once it exists (at once when it already
 * does), before anyone awaiting `getBackendClient` goes on. Returns the
 * function that drops a listener not called yet.
 */
export function whenBackendClient(listener: (client: SupabaseClient) => void): () => void {
  if (loaded) {
    listener(loaded);
    return () => {};
  }
  waiting.add(listener);
  return () => {
    waiting.delete(listener);
  };
}

/** Whether a session is stored for the client to take up. */
export function hasStoredSession(): boolean {
  return readStored(SESSION_KEY) !== null;
}

/** The signed-in learner as the page reads it. */
export type AuthUser = Pick<User, 'id' | 'email' | 'phone'>;

/** A learner's `profiles` row. */
export interface UserProfile {
  id: string;
  username: string | null;
  full_name: string | null;
  avatar_url: string | null;
  created_at: string;
}

/** A `test_results` row: one finished test. */
export interface TestResultRow {
  id: number;
  user_id: string;
  variant: number;
  correct_answers: number;
  total_questions: number;
  time_taken_seconds: number | null;
  completed_at: string;
}

/** One answered question, as `record_question_answers` takes it. */
export interface AnswerOutcome {
  global_id: string;
  is_correct: boolean;
}
