// @vitest-environment node
// The schema keeps only results, counts and questions a real screen can reach:
// tests up to the whole bank of 1,275 questions, wrong counts up to 10,000,
// questions of tickets 1 to 64 at positions 1 to 20.
import { readFileSync } from 'node:fs';
import pg from 'pg';
import { beforeEach, describe, expect, it } from 'vitest';
import { migrationFiles } from '../local/cluster';
import { actAs, adminClient, type Learner, newLearner, service, stored } from './learners';

let me: Learner;
beforeEach(async () => {
  me = await newLearner();
});

const result = (correct_answers: number, total_questions: number) => ({
  user_id: me.id,
  variant: 31,
  correct_answers,
  total_questions,
  time_taken_seconds: 3600,
});
const wrongCount = async (global_id: string) =>
  (
    await stored<{ wrong_count: number }>(
      'select wrong_count from public.user_question_state where user_id = $1 and global_id = $2',
      [me.id, global_id],
    )
  )[0]?.wrong_count;

describe('test results', () => {
  it('take the whole bank right', async () => {
    expect((await me.client.from('test_results').insert(result(1275, 1275))).error).toBeNull();
  });

  it.each([
    ['more questions than the bank holds', 1, 1276],
    ['10⁹ of 10⁹', 1e9, 1e9],
  ])('refuse %s', async (_, correct, total) => {
    const { error, status } = await me.client.from('test_results').insert(result(correct, total));
    expect(status).toBe(400);
    expect(error?.code).toBe('23514');
    expect(await stored('select 1 from public.test_results where user_id = $1', [me.id])).toEqual([]);
  });
});

describe('wrong counts', () => {
  const wrong = { global_id: 't_1_q_1', is_correct: false };

  it('refuse a count written directly beyond the bound and keep the stored one', async () => {
    await me.client.rpc('record_question_answers', { p_answers: [wrong] });
    const { error, status } = await me.client
      .from('user_question_state')
      .update({ wrong_count: 999_999 })
      .eq('global_id', 't_1_q_1');
    expect(status).toBe(400);
    expect(error?.code).toBe('23514');
    expect(await wrongCount('t_1_q_1')).toBe(1);
  });

  it('stop at the bound when answers keep coming, without refusing them', async () => {
    await me.client.rpc('record_question_answers', { p_answers: [wrong] });
    await stored(
      "update public.user_question_state set wrong_count = 9999 where user_id = $1 and global_id = 't_1_q_1'",
      [me.id],
    );
    for (const count of [10_000, 10_000]) {
      expect((await me.client.rpc('record_question_answers', { p_answers: [wrong] })).data).toBe(1);
      expect(await wrongCount('t_1_q_1')).toBe(count);
    }
  });
});

describe('adding the bounds', () => {
  const file = migrationFiles().find((f) => f.endsWith('_bounded_results_and_counts.sql'))!;
  const constraints = ['test_results_total_questions_bank', 'user_question_state_wrong_count_bound'];

  /** Runs the bounds' schema file over rows stored before it, in a transaction that is rolled back. */
  async function applyOver(rows: { total: number; wrongCount: number }) {
    const client = new pg.Client({ connectionString: service.adminUrl });
    await client.connect();
    try {
      await client.query('begin');
      await client.query('alter table public.test_results drop constraint test_results_total_questions_bank');
      await client.query(
        'alter table public.user_question_state drop constraint user_question_state_wrong_count_bound',
      );
      await client.query(
        'insert into public.test_results (user_id, variant, correct_answers, total_questions) values ($1, 31, 1, $2)',
        [me.id, rows.total],
      );
      await client.query(
        "insert into public.user_question_state (user_id, global_id, wrong_count) values ($1, 't_1_q_1', $2)",
        [me.id, rows.wrongCount],
      );
      await client.query(readFileSync(file, 'utf8'));
      const validated = await client.query<{ conname: string; convalidated: boolean }>(
        'select conname, convalidated from pg_constraint where conname = any($1) order by conname',
        [constraints],
      );
      const kept = await client.query(
        `select (select count(*)::int from public.test_results where user_id = $1) as results,
                (select wrong_count from public.user_question_state where user_id = $1) as wrong_count`,
        [me.id],
      );
      await client.query('savepoint late');
      const late = await client
        .query(
          'insert into public.test_results (user_id, variant, correct_answers, total_questions) values ($1, 31, 1, 2000)',
          [me.id],
        )
        .then(
          () => 'stored',
          (err: pg.DatabaseError) => err.code,
        );
      return { validated: validated.rows.map((r) => r.convalidated), kept: kept.rows[0], late };
    } finally {
      await client.query('rollback');
      await client.end();
    }
  }

  it('applies over stored rows beyond them, keeps those rows and checks every new one', async () => {
    expect(await applyOver({ total: 1e9, wrongCount: 999_999 })).toEqual({
      validated: [false, false],
      kept: { results: 1, wrong_count: 999_999 },
      late: '23514',
    });
  });

  it('is validated when every stored row keeps it', async () => {
    expect(await applyOver({ total: 1275, wrongCount: 10_000 })).toEqual({
      validated: [true, true],
      kept: { results: 1, wrong_count: 10_000 },
      late: '23514',
    });
  });
});

describe('question identifiers', () => {
  it('take every ticket and position of the bank', async () => {
    const ids = ['t_1_q_1', 't_64_q_20', 't_9_q_10', 't_50_q_19', 't_64_q_1'];
    const recorded = await me.client.rpc('record_question_answers', {
      p_answers: ids.map((global_id) => ({ global_id, is_correct: false })),
    });
    expect(recorded.data).toBe(ids.length);
    expect((await me.client.rpc('toggle_saved_question', { p_global_id: 't_64_q_20' })).data).toBe(true);
  });
});

describe('work per answer', () => {
  interface PlanNode {
    'Relation Name'?: string;
    'Actual Rows': number;
    'Actual Loops': number;
    'Rows Removed by Filter'?: number;
    'Rows Removed by Index Recheck'?: number;
    Plans?: PlanNode[];
  }
  /** Rows of the question state that one statement's plan read. */
  const rowsRead = (node: PlanNode): number =>
    (node['Relation Name'] === 'user_question_state'
      ? (node['Actual Rows'] + (node['Rows Removed by Filter'] ?? 0) + (node['Rows Removed by Index Recheck'] ?? 0)) *
        node['Actual Loops']
      : 0) + (node.Plans ?? []).reduce((sum, child) => sum + rowsRead(child), 0);

  it('reads a row or two per statement with every question of the bank listed', async () => {
    await stored(
      `insert into public.user_question_state (user_id, global_id, wrong_count, last_seen_at)
       select $1, format('t_%s_q_%s', t, q), 1, now() - (t * 20 + q) * interval '1 second'
       from generate_series(1, 64) t, generate_series(1, 20) q`,
      [me.id],
    );
    // The statistics the service's own analysis keeps; without them the planner
    // guesses the table's size and may read every row of the learner.
    await stored('analyze public.user_question_state');
    // The hundred questions listed longest, answered right: each goes to the end of the list.
    const answers = Array.from({ length: 100 }, (_, i) => ({
      global_id: `t_${64 - Math.floor(i / 20)}_q_${20 - (i % 20)}`,
      is_correct: true,
    }));
    // Every statement the procedure runs is explained, with the rows it read, as a notice to this client.
    const client = await adminClient();
    const plans: PlanNode[] = [];
    client.on('notice', (notice) => {
      const text = notice.message ?? '';
      if (text.includes('{')) plans.push((JSON.parse(text.slice(text.indexOf('{'))) as { Plan: PlanNode }).Plan);
    });
    try {
      await client.query('begin');
      await client.query("load 'auto_explain'");
      for (const setting of [
        'log_min_duration = 0',
        'log_analyze = on',
        'log_nested_statements = on',
        'log_format = json',
        'log_level = notice',
      ])
        await client.query(`set local auto_explain.${setting}`);
      await actAs(client, me.id);
      const { rows } = await client.query<{ n: number }>('select public.record_question_answers($1) as n', [
        JSON.stringify(answers),
      ]);
      expect(rows[0].n).toBe(100);
    } finally {
      await client.query('rollback');
      await client.end();
    }
    expect(plans.length).toBeGreaterThan(200);
    expect(Math.max(...plans.map(rowsRead))).toBeLessThanOrEqual(2);
  });
});

describe('adding the identifier bound', () => {
  const file = migrationFiles().find((f) => f.endsWith('_question_state_bank_ids_and_one_writer.sql'))!;

  it('applies over stored rows of other identifiers, deleting only those, and checks every new row', async () => {
    const client = await adminClient();
    try {
      await client.query('begin');
      await client.query('alter table public.user_question_state drop constraint user_question_state_global_id_bank');
      await client.query(
        `insert into public.user_question_state (user_id, global_id, saved, wrong_count)
         values ($1, 't_64_q_20', true, 2), ($1, 't_65_q_1', false, 3), ($1, 't_1_q_21', true, 0), ($1, 't_999_q_999', false, 1)`,
        [me.id],
      );
      await client.query(readFileSync(file, 'utf8'));
      const kept = await client.query(
        'select global_id, saved, wrong_count from public.user_question_state where user_id = $1',
        [me.id],
      );
      const validated = await client.query(
        "select convalidated from pg_constraint where conname = 'user_question_state_global_id_bank'",
      );
      await client.query('savepoint late');
      const late = await client
        .query("insert into public.user_question_state (user_id, global_id) values ($1, 't_65_q_1')", [me.id])
        .then(
          () => 'stored',
          (err: pg.DatabaseError) => err.code,
        );
      expect({ kept: kept.rows, validated: validated.rows, late }).toEqual({
        kept: [{ global_id: 't_64_q_20', saved: true, wrong_count: 2 }],
        validated: [{ convalidated: true }],
        late: '23514',
      });
    } finally {
      await client.query('rollback');
      await client.end();
    }
  });
});
