// Applies schema files to a kept cluster, each exactly once: the names of the
// applied ones are kept in the cluster itself, next to the data they made.
import type pg from 'pg';

export interface MigrationStep {
  /** Recorded once the step has run; a later start skips a recorded name. */
  name: string;
  sql: string;
}

const SETUP = `
  create schema if not exists local_service;
  create table if not exists local_service.applied_migrations (
    name text primary key,
    applied_at timestamptz not null default now()
  );
`;

/** Runs every step whose name is not recorded yet, in the order given; answers the names run now. */
export async function applyMigrations(client: pg.Client, steps: readonly MigrationStep[]): Promise<string[]> {
  await client.query(SETUP);
  const recorded = await client.query<{ name: string }>('select name from local_service.applied_migrations');
  const done = new Set(recorded.rows.map((r) => r.name));
  const applied: string[] = [];
  for (const step of steps) {
    if (done.has(step.name)) continue;
    // A step and its record commit together: a failed step leaves no trace and runs again next time.
    await client.query('begin');
    try {
      await client.query(step.sql);
      await client.query('insert into local_service.applied_migrations (name) values ($1)', [step.name]);
      await client.query('commit');
    } catch (err) {
      await client.query('rollback').catch(() => {});
      throw new Error(`schema file ${step.name} failed: ${(err as Error).message}`);
    }
    applied.push(step.name);
  }
  return applied;
}
