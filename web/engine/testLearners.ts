// Learners of the engine's service tests: a fresh account in the local
// service, signed in through the page's own client.
import { randomUUID } from 'node:crypto';
import pg from 'pg';
import { inject } from 'vitest';
import { backendClient } from '../account/backendClient';
import { createAccount } from '../../service/local/accounts';

export interface TestLearner {
  id: string;
  email: string;
  password: string;
}

export async function newAccount(): Promise<TestLearner> {
  const email = `engine-${randomUUID().slice(0, 8)}@rulmon.test`;
  const password = `pw-${randomUUID()}`;
  const id = await createAccount(inject('localService')!.adminUrl, { email, password, confirmed: true, fullName: '' });
  return { id, email, password };
}

export async function signIn(learner: TestLearner): Promise<void> {
  const { error } = await backendClient.auth.signInWithPassword({ email: learner.email, password: learner.password });
  if (error) throw error;
}

export async function signInNewLearner(): Promise<TestLearner> {
  const learner = await newAccount();
  await signIn(learner);
  return learner;
}

/** Runs SQL as the owner, past row-level security, to see or set what really is stored. */
export async function stored<T extends pg.QueryResultRow>(sql: string, values: unknown[] = []): Promise<T[]> {
  const client = new pg.Client({ connectionString: inject('localService')!.adminUrl });
  await client.connect();
  try {
    return (await client.query<T>(sql, values)).rows;
  } finally {
    await client.end();
  }
}
