// The one client of the online account service, made when the page's script
// is first evaluated. Every part of the page that reads or writes online data
// uses it; nothing creates a second one.
import { createClient, type User } from '@supabase/supabase-js';

export const backendClient = createClient(__BACKEND_URL__, __BACKEND_ANON_KEY__, {
  auth: {
    storage: typeof window !== 'undefined' ? window.localStorage : undefined,
    persistSession: true,
    autoRefreshToken: true,
    // Sign-in is by password only; the page address never carries a session.
    detectSessionInUrl: false,
  },
});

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

/** A `user_question_state` row: one question's progress for the learner. */
export interface QuestionStateRow {
  global_id: string;
  saved: boolean;
  wrong_count: number;
  last_seen_at: string;
}

/** One answered question, as `record_question_answers` takes it. */
export interface AnswerOutcome {
  global_id: string;
  is_correct: boolean;
}
