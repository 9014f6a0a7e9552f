// Test learners: real accounts in the local service, each with its own client.
import { randomUUID } from 'node:crypto';
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import pg from 'pg';
import { inject } from 'vitest';
import { createAccount } from '../local/accounts';

export const service = inject('localService')!;

export interface Learner {
  id: string;
  email: string;
  password: string;
  client: SupabaseClient;
}

// Realtime is never used; Node 20 has no WebSocket for it to construct.
class NoWebSocket {}

export const anonClient = () =>
  createClient(service.url, service.anonKey, {
    auth: { persistSession: false, autoRefreshToken: false },
    realtime: { transport: NoWebSocket as never },
  });

type Auth = Pick<SupabaseClient, 'auth'>;

export async function signIn(client: Auth, learner: { email: string; password: string }): Promise<void> {
  const { error } = await client.auth.signInWithPassword({ email: learner.email, password: learner.password });
  if (error) throw error;
}

async function createLearner(confirmed: boolean) {
  const email = `learner-${randomUUID().slice(0, 8)}@rulmon.test`;
  const password = `pw-${randomUUID()}`;
  const id = await createAccount(service.adminUrl, { email, password, confirmed, fullName: '' });
  return { id, email, password };
}

export async function newLearner(opts: { confirmed?: boolean } = {}): Promise<Learner> {
  const confirmed = opts.confirmed ?? true;
  const learner = await createLearner(confirmed);
  const client = anonClient();
  if (confirmed) await signIn(client, learner);
  return { ...learner, client };
}

export type PageLearner = Omit<Learner, 'client'>;

/** A fresh confirmed account signed in through CLIENT (in page tests, the page's own). */
export async function signedInLearner(client: Auth): Promise<PageLearner> {
  const learner = await createLearner(true);
  await signIn(client, learner);
  return learner;
}

/** Reads with the owner's rights, bypassing row-level security, to see what really is stored. */
export async function stored<T extends pg.QueryResultRow>(sql: string, values: unknown[] = []): Promise<T[]> {
  const client = new pg.Client({ connectionString: service.adminUrl });
  await client.connect();
  try {
    return (await client.query<T>(sql, values)).rows;
  } finally {
    await client.end();
  }
}

/** An admin connection to the service's database, for what a test does beside the service. */
export async function adminClient(): Promise<pg.Client> {
  const client = new pg.Client({ connectionString: service.adminUrl });
  await client.connect();
  return client;
}

/** Makes the open transaction of CLIENT act as the learner with ID, as the service's data requests do. */
export async function actAs(client: pg.Client, id: string): Promise<void> {
  await client.query(
    "select set_config('request.jwt.claims', $1, true), set_config('request.jwt.claim.sub', $2, true), set_config('request.jwt.claim.role', 'authenticated', true)",
    [JSON.stringify({ sub: id, role: 'authenticated' }), id],
  );
  await client.query('set local role authenticated');
}
