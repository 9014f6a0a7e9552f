// The one client of the online account service. Its library is loaded, and
// the client made, the first time something asks for it: at start-up only
// when a session is stored, otherwise when the learner signs in. Every part
// of the page that reads or writes online data takes it from
// `getBackendClient`; nothing creates a second one.
import type { SupabaseClient, User } from '@supabase/supabase-js';
import { readStored, removeStored } from '../shell/storage';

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
      global: { fetch: fetchEndingRefusedSessions },
    });
    for (const listener of waiting) listener(loaded);
    waiting.clear();
    return loaded;
  });
  return loading;
}

/**
 * The statuses with which the auth interface refuses a refresh token (revoked,
 * unknown, already used, account banned). A request that never got an answer,
 * or a server failure, is no refusal: the session stays for a later try.
 */
const REFUSED_REFRESH = new Set([400, 401]);

/**
 * Every request of the client goes through here. The client keeps a session
 * whose refresh was refused as long as its access token is still valid (up to
 * an hour); a refused refresh token will never work again, so its session is
 * removed from storage before the client reads the answer, and the client then
 * drops it and reports SIGNED_OUT at once.
 */
async function fetchEndingRefusedSessions(input: RequestInfo | URL, init?: RequestInit): Promise<Response> {
  const response = await fetch(input, init);
  if (REFUSED_REFRESH.has(response.status) && isRefreshRequest(input)) {
    const refused = refreshTokenOf(init?.body);
    // Only the session that was refused: a newer sign-in may have replaced it meanwhile.
    if (refused !== null && refreshTokenOf(readStored(SESSION_KEY)) === refused) removeStored(SESSION_KEY);
  }
  return response;
}

function isRefreshRequest(input: RequestInfo | URL): boolean {
  try {
    const url = new URL(input instanceof Request ? input.url : String(input));
    return url.pathname.endsWith('/auth/v1/token') && url.searchParams.get('grant_type') === 'refresh_token';
  } catch {
    return false;
  }
}

function refreshTokenOf(json: unknown): string | null {
  if (typeof json !== 'string') return null;
  try {
    const token = (JSON.parse(json) as { refresh_token?: unknown } | null)?.refresh_token;
    return typeof token === 'string' && token !== '' ? token : null;
  } catch {
    return null;
  }
}

/**
 * How long the learner waits for a look-up of who is signed in before the
 * screens go on without its answer. A slow answer is no failed request: it
 * still counts when it comes.
 */
export const LOOKUP_WAIT_MS = 4_000;

/** Returned by `within` when the task has not settled in time. */
export const TIMED_OUT = Symbol('timed out');

/**
 * The task's result, or `TIMED_OUT` when it has not settled within `ms`. The
 * client retries a refresh that finds no network for about half a minute, and
 * every look-up waits for it; a start-up must not. A task that fails rejects.
 */
export function within<T>(task: Promise<T>, ms: number): Promise<T | typeof TIMED_OUT> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const late = new Promise<typeof TIMED_OUT>((resolve) => {
    timer = setTimeout(() => resolve(TIMED_OUT), ms);
  });
  return Promise.race([task, late]).finally(() => clearTimeout(timer));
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
