// @vitest-environment node
// What the procedures and the best-result view do for one learner.
import type pg from 'pg';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { actAs, adminClient, anonClient, type Learner, newLearner, signIn, stored } from './learners';

let me: Learner;
beforeEach(async () => {
  me = await newLearner();
});

const answer = (global_id: string, is_correct: boolean) => ({ global_id, is_correct });
const record = (...answers: unknown[]) => me.client.rpc('record_question_answers', { p_answers: answers });
const wrongList = async () =>
  (
    await me.client
      .from('user_question_state')
      .select('global_id, wrong_count')
      .gt('wrong_count', 0)
      .order('wrong_count', { ascending: false })
      .order('last_seen_at', { ascending: false })
      .limit(200)
  ).data;
const rowsOf = () =>
  stored(
    'select global_id, saved, wrong_count, last_seen_at from public.user_question_state where user_id = $1 order by global_id',
    [me.id],
  );

describe('record_question_answers', () => {
  it('counts wrong answers and answers the number recorded', async () => {
    expect((await record(answer('t_1_q_1', false), answer('t_1_q_2', true))).data).toBe(2);
    expect((await record(answer('t_1_q_1', false))).data).toBe(1);
    expect(await wrongList()).toEqual([{ global_id: 't_1_q_1', wrong_count: 2 }]);
  });

  it('sends a listed question to the end of the wrong list on a correct answer', async () => {
    await record(
      answer('t_3_q_3', false),
      answer('t_3_q_3', false),
      answer('t_1_q_1', false),
      answer('t_2_q_2', false),
    );
    expect((await wrongList())!.map((r) => r.global_id)).toEqual(['t_3_q_3', 't_2_q_2', 't_1_q_1']);
    await record(answer('t_3_q_3', true));
    expect(await wrongList()).toEqual([
      { global_id: 't_2_q_2', wrong_count: 1 },
      { global_id: 't_1_q_1', wrong_count: 1 },
      { global_id: 't_3_q_3', wrong_count: 1 },
    ]);
  });

  it('renews last_seen_at of every answered question and keeps saved marks', async () => {
    await me.client.rpc('toggle_saved_question', { p_global_id: 't_9_q_1' });
    const [before] = await rowsOf();
    await record(answer('t_9_q_1', true));
    const [after] = await rowsOf();
    expect(after.saved).toBe(true);
    expect(after.wrong_count).toBe(0);
    expect(after.last_seen_at.getTime()).toBeGreaterThan(before.last_seen_at.getTime());
  });

  const bad: [string, unknown][] = [
    ['no outcomes', []],
    ['101 outcomes', Array.from({ length: 101 }, (_, i) => answer(`t_1_q_${i + 1}`, false))],
    ['an empty global_id', [answer('t_1_q_1', false), answer('', false)]],
    ['a malformed global_id', [answer('t_1_q_1', false), answer("t_1_q_1'; drop table x; --", false)]],
    ['a ticket beyond the bank', [answer('t_1_q_1', false), answer('t_65_q_1', false)]],
    ['a position beyond the bank', [answer('t_1_q_1', false), answer('t_1_q_21', false)]],
    ['a global_id that is not text', [answer('t_1_q_1', false), { global_id: 7, is_correct: false }]],
    ['is_correct that is not a flag', [answer('t_1_q_1', false), { global_id: 't_1_q_2', is_correct: 'yes' }]],
    ['an outcome that is not a record', [answer('t_1_q_1', false), 'x']],
    ['not a list', { global_id: 't_1_q_1', is_correct: false }],
  ];
  it.each(bad)('refuses %s and writes nothing', async (_, input) => {
    const { data, error, status } = await me.client.rpc('record_question_answers', { p_answers: input });
    expect(data).toBeNull();
    expect(status).toBe(400);
    expect(error?.code).toBe('22023');
    expect(error?.message).toMatch(/p_answers|global_id|is_correct/);
    expect(await rowsOf()).toEqual([]);
  });

  it('takes exactly 100 outcomes', async () => {
    const hundred = Array.from({ length: 100 }, (_, i) =>
      answer(`t_${1 + (i % 64)}_q_${1 + Math.floor(i / 64)}`, false),
    );
    expect((await me.client.rpc('record_question_answers', { p_answers: hundred })).data).toBe(100);
  });
});

describe('overlapping batches of one learner', () => {
  // Two devices finishing tests with the same questions at once: every batch
  // waits for the one before it instead of failing.
  it('are all recorded, whatever order each holds its questions in', async () => {
    const ids = Array.from({ length: 100 }, (_, i) => `t_${1 + (i % 50)}_q_${1 + Math.floor(i / 50)}`);
    const batches = 12;
    const orders = Array.from({ length: batches }, (_, b) => {
      const rotated = ids.slice(b * 8).concat(ids.slice(0, b * 8));
      return b % 2 ? rotated.reverse() : rotated;
    });
    // A second session of the same account, as on a second device.
    const second = anonClient();
    await signIn(second, me);
    const answers = await Promise.all(
      orders.map((order, b) =>
        (b % 2 ? second : me.client).rpc('record_question_answers', {
          p_answers: order.map((id) => answer(id, false)),
        }),
      ),
    );
    expect(answers.map((a) => [a.status, a.error?.code ?? null, a.data])).toEqual(orders.map(() => [200, null, 100]));
    const counts = await stored<{ n: number; wrong_count: number }>(
      'select count(*)::int as n, wrong_count from public.user_question_state where user_id = $1 group by wrong_count',
      [me.id],
    );
    expect(counts).toEqual([{ n: 100, wrong_count: batches }]);
  });
});

describe('one writer per learner', () => {
  const state = async () =>
    (await rowsOf()).map(({ global_id, saved, wrong_count }) => ({ global_id, saved, wrong_count }));

  /** Another transaction of the learner, holding the learner's lock while it stays open: a batch in flight. */
  async function batchInFlight(): Promise<pg.Client> {
    const client = await adminClient();
    await client.query('begin');
    await actAs(client, me.id);
    await client.query('select public.record_question_answers($1)', [JSON.stringify([answer('t_1_q_1', false)])]);
    return client;
  }

  /** Waits until some request is blocked by the transaction of backend PID. */
  async function blockedBy(watch: pg.Client, pid: number) {
    await vi.waitFor(
      async () => {
        const r = await watch.query<{ n: number }>(
          'select count(*)::int as n from pg_stat_activity where $1 = any(pg_blocking_pids(pid))',
          [pid],
        );
        expect(r.rows[0].n).toBeGreaterThan(0);
      },
      { timeout: 10_000, interval: 20 },
    );
  }
  const pidOf = async (client: pg.Client) =>
    (await client.query<{ pid: number }>('select pg_backend_pid() as pid')).rows[0].pid;

  const writes: [
    string,
    () => PromiseLike<{ error: unknown }>,
    { global_id: string; saved: boolean; wrong_count: number }[],
  ][] = [
    [
      'a batch',
      () => record(answer('t_2_q_2', false)),
      [
        { global_id: 't_1_q_1', saved: false, wrong_count: 1 },
        { global_id: 't_2_q_2', saved: false, wrong_count: 2 },
      ],
    ],
    [
      'a saved mark',
      () => me.client.rpc('toggle_saved_question', { p_global_id: 't_2_q_2' }),
      [
        { global_id: 't_1_q_1', saved: false, wrong_count: 1 },
        { global_id: 't_2_q_2', saved: true, wrong_count: 1 },
      ],
    ],
    [
      // It clears what was listed when it was sent; the question the batch in flight listed anew stays.
      'clearing the wrong list',
      () => me.client.from('user_question_state').update({ wrong_count: 0 }).gt('wrong_count', 0),
      [
        { global_id: 't_1_q_1', saved: false, wrong_count: 1 },
        { global_id: 't_2_q_2', saved: false, wrong_count: 0 },
      ],
    ],
    [
      'clearing one question',
      () =>
        me.client
          .from('user_question_state')
          .update({ wrong_count: 0 })
          .gt('wrong_count', 0)
          .eq('global_id', 't_2_q_2'),
      [
        { global_id: 't_1_q_1', saved: false, wrong_count: 1 },
        { global_id: 't_2_q_2', saved: false, wrong_count: 0 },
      ],
    ],
  ];

  it.each(writes)('%s waits for the batch in flight, then goes on', async (_, write, after) => {
    await record(answer('t_2_q_2', false));
    const [holder, watch] = await Promise.all([batchInFlight(), adminClient()]);
    try {
      // The client sends a request only once it is awaited.
      const written = Promise.resolve(write());
      await blockedBy(watch, await pidOf(holder));
      await holder.query('commit');
      expect((await written).error).toBeNull();
      expect(await state()).toEqual(after);
    } finally {
      await holder.query('rollback').catch(() => {});
      await Promise.all([holder.end(), watch.end()]);
    }
  });

  it.each([writes[0], writes[2]])(
    '%s gives up a long wait with 55P03, writes nothing, and other learners are answered meanwhile',
    async (_, write) => {
      await record(answer('t_2_q_2', false));
      const before = await state();
      const other = await newLearner();
      const [holder, watch] = await Promise.all([batchInFlight(), adminClient()]);
      try {
        // The client sends a request only once it is awaited.
        const written = Promise.resolve(write());
        await blockedBy(watch, await pidOf(holder));
        expect((await other.client.from('user_question_state').select('global_id')).error).toBeNull();
        const { error, status } = (await written) as { error: { code: string } | null; status: number };
        expect([status, error?.code]).toEqual([500, '55P03']);
      } finally {
        await holder.query('rollback');
        await Promise.all([holder.end(), watch.end()]);
      }
      expect(await state()).toEqual(before);
    },
  );

  it('clearing the wrong list and a batch that take rows in opposite orders both go through', async () => {
    const ids = ['t_1_q_1', 't_1_q_2', 't_1_q_3'];
    await record(...ids.map((id) => answer(id, false)));
    // One transaction per row holds it, so that the rows can be let go one at a time
    // in the order the clearing takes them, whatever that order is.
    const holders = new Map(await Promise.all(ids.map(async (id) => [id, await adminClient()] as const)));
    const watch = await adminClient();
    const letGo = (id: string) => holders.get(id)!.query('commit');
    /** The clearing's backend and the row it waits for, once that is another than SEEN. */
    const awaitedByClearing = async (seen?: string) => {
      let found = { pid: 0, id: '' };
      await vi.waitFor(
        async () => {
          const r = await watch.query<{ pid: number; global_id: string }>(
            `select a.pid, s.global_id from pg_locks l
             join pg_stat_activity a on a.pid = l.pid
             join public.user_question_state s on s.ctid = format('(%s,%s)', l.page, l.tuple)::tid
             where l.locktype = 'tuple' and l.relation = 'public.user_question_state'::regclass
               and a.wait_event_type = 'Lock' and a.query like 'update public."user_question_state"%'
               and s.user_id = $1`,
            [me.id],
          );
          const waited = r.rows.filter((row) => row.global_id !== seen);
          expect(waited).toHaveLength(1);
          found = { pid: waited[0].pid, id: waited[0].global_id };
        },
        { timeout: 10_000, interval: 20 },
      );
      return found;
    };
    try {
      for (const [id, holder] of holders) {
        await holder.query('begin');
        await holder.query(
          'select 1 from public.user_question_state where user_id = $1 and global_id = $2 for update',
          [me.id, id],
        );
      }
      const cleared = Promise.resolve(
        me.client.from('user_question_state').update({ wrong_count: 0 }).gt('wrong_count', 0),
      );
      // The clearing takes its first row and waits for its second.
      const { pid: clearing, id: first } = await awaitedByClearing();
      await letGo(first);
      const { id: second } = await awaitedByClearing(first);
      const last = ids.find((id) => id !== first && id !== second)!;
      // A batch of the clearing's last row, then its first, waiting for the clearing.
      await letGo(last);
      const recorded = Promise.resolve(record(answer(last, false), answer(first, false)));
      await blockedBy(watch, clearing);
      await letGo(second);
      const [clear, batch] = await Promise.all([cleared, recorded]);
      expect([clear.status, clear.error, batch.status, batch.error, batch.data]).toEqual([204, null, 200, null, 2]);
      // The clearing first, then the batch.
      const after = Object.fromEntries((await state()).map((row) => [row.global_id, row.wrong_count]));
      expect(after).toEqual({ [first]: 1, [second]: 0, [last]: 1 });
    } finally {
      for (const holder of holders.values()) await holder.query('rollback').catch(() => {});
      await Promise.all([...holders.values(), watch].map((client) => client.end()));
    }
  });
});

describe('toggle_saved_question', () => {
  it('saves a question without a row, then unsaves it', async () => {
    expect((await me.client.rpc('toggle_saved_question', { p_global_id: 't_4_q_7' })).data).toBe(true);
    expect((await me.client.rpc('toggle_saved_question', { p_global_id: 't_4_q_7' })).data).toBe(false);
    const saved = await me.client
      .from('user_question_state')
      .select('global_id', { count: 'exact', head: true })
      .eq('saved', true);
    expect(saved.count).toBe(0);
  });

  it('keeps the wrong count of a listed question', async () => {
    await record(answer('t_4_q_7', false));
    await me.client.rpc('toggle_saved_question', { p_global_id: 't_4_q_7' });
    expect(await wrongList()).toEqual([{ global_id: 't_4_q_7', wrong_count: 1 }]);
  });

  it.each([[''], ['t_0_q_1'], ['T_1_Q_1'], ['t_1_q_1 '], ['t_65_q_1'], ['t_1_q_21'], ['t_999_q_999']])(
    'refuses %j and writes nothing',
    async (id) => {
      const { data, error } = await me.client.rpc('toggle_saved_question', { p_global_id: id });
      expect(data).toBeNull();
      expect(error?.message).toMatch(/malformed global_id/);
      expect(await rowsOf()).toEqual([]);
    },
  );
});

describe('test results', () => {
  it('keep the best of every result number beyond the newest 100 rows', async () => {
    const row = (variant: number, correct_answers: number) => ({
      user_id: me.id,
      variant,
      correct_answers,
      total_questions: 20,
      time_taken_seconds: 60,
    });
    expect((await me.client.from('test_results').insert(row(7, 12))).error).toBeNull();
    expect((await me.client.from('test_results').insert(row(7, 12))).error).toBeNull();
    const many = Array.from({ length: 110 }, () => row(3, 19));
    expect((await me.client.from('test_results').insert(many)).error).toBeNull();
    const newest = await me.client
      .from('test_results')
      .select('variant')
      .order('correct_answers', { ascending: false })
      .limit(100);
    expect(new Set(newest.data!.map((r) => r.variant))).toEqual(new Set([3]));
    const best = await me.client
      .from('best_test_results')
      .select('variant, correct_answers, total_questions')
      .order('variant');
    expect(best.data).toEqual([
      { variant: 3, correct_answers: 19, total_questions: 20 },
      { variant: 7, correct_answers: 12, total_questions: 20 },
    ]);
  });

  it('keep per number the best share right, then the most right, then the earliest', async () => {
    const rows: [number, number, number][] = [
      [5, 19, 20],
      [5, 25, 59],
      [6, 18, 20],
      [6, 54, 60],
      [6, 36, 40],
      [7, 17, 20],
      [7, 56, 59],
      [8, 18, 20],
      [8, 18, 20],
    ];
    for (const [i, [variant, correct_answers, total_questions]] of rows.entries()) {
      const row = { user_id: me.id, variant, correct_answers, total_questions, time_taken_seconds: i };
      expect((await me.client.from('test_results').insert(row)).error).toBeNull();
    }
    const best = await me.client
      .from('best_test_results')
      .select('variant, correct_answers, total_questions, time_taken_seconds')
      .order('variant');
    expect(best.data).toEqual([
      { variant: 5, correct_answers: 19, total_questions: 20, time_taken_seconds: 0 },
      { variant: 6, correct_answers: 54, total_questions: 60, time_taken_seconds: 3 },
      { variant: 7, correct_answers: 56, total_questions: 59, time_taken_seconds: 6 },
      { variant: 8, correct_answers: 18, total_questions: 20, time_taken_seconds: 7 },
    ]);
  });

  it.each([
    ['a result number out of range', { variant: 101, correct_answers: 1, total_questions: 20 }],
    ['more correct answers than questions', { variant: 1, correct_answers: 21, total_questions: 20 }],
    ['a negative time', { variant: 1, correct_answers: 1, total_questions: 20, time_taken_seconds: -1 }],
  ])('refuse %s', async (_, values) => {
    const { error, status } = await me.client.from('test_results').insert({ user_id: me.id, ...values });
    expect(status).toBe(400);
    expect(error?.code).toBe('23514');
    expect(await stored('select 1 from public.test_results where user_id = $1', [me.id])).toEqual([]);
  });

  it('get their id and time from the service', async () => {
    const { data } = await me.client
      .from('test_results')
      .insert({ user_id: me.id, variant: 2, correct_answers: 18, total_questions: 20, time_taken_seconds: 75 })
      .select()
      .single();
    expect(data).toMatchObject({ user_id: me.id, variant: 2, correct_answers: 18, time_taken_seconds: 75 });
    expect(typeof data.id).toBe('number');
    expect(Math.abs(Date.parse(data.completed_at) - Date.now())).toBeLessThan(60_000);
  });
});
