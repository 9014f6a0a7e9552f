// @vitest-environment node
// Two learners: nothing either does reaches the other's rows.
import { beforeAll, describe, expect, it } from 'vitest';
import { anonClient, type Learner, newLearner, stored } from './learners';

let a: Learner;
let b: Learner;

const snapshot = async (userId: string) => ({
  profile: await stored('select username, full_name from public.profiles where id = $1', [userId]),
  results: await stored('select id, variant, correct_answers from public.test_results where user_id = $1 order by id', [
    userId,
  ]),
  state: await stored(
    'select global_id, saved, wrong_count, last_seen_at from public.user_question_state where user_id = $1 order by global_id',
    [userId],
  ),
});

beforeAll(async () => {
  [a, b] = await Promise.all([newLearner(), newLearner()]);
  const { error } = await b.client.from('test_results').insert({
    user_id: b.id,
    variant: 5,
    correct_answers: 17,
    total_questions: 20,
    time_taken_seconds: 300,
  });
  expect(error).toBeNull();
  expect(
    (await b.client.rpc('record_question_answers', { p_answers: [{ global_id: 't_1_q_1', is_correct: false }] })).data,
  ).toBe(1);
  expect((await b.client.rpc('toggle_saved_question', { p_global_id: 't_2_q_2' })).data).toBe(true);
  await b.client.from('profiles').update({ username: 'bek', full_name: 'Bek B' }).eq('id', b.id);
});

describe('a learner sees and changes only their own rows', () => {
  it('reads none of the other learner’s rows in any table', async () => {
    const reads = [
      a.client.from('profiles').select('*').eq('id', b.id),
      a.client.from('profiles').select('*'),
      a.client.from('test_results').select('*').eq('user_id', b.id),
      a.client.from('test_results').select('*'),
      a.client.from('best_test_results').select('*'),
      a.client.from('user_question_state').select('*'),
      a.client.from('user_question_state').select('*').eq('user_id', b.id),
    ];
    for (const r of await Promise.all(reads)) {
      expect(r.error).toBeNull();
      expect((r.data as { id?: string; user_id?: string }[]).every((row) => (row.id ?? row.user_id) === a.id)).toBe(
        true,
      );
    }
    const counts = await a.client
      .from('user_question_state')
      .select('*', { count: 'exact', head: true })
      .gt('wrong_count', 0);
    expect(counts.count).toBe(0);
    const own = await b.client
      .from('user_question_state')
      .select('*', { count: 'exact', head: true })
      .gt('wrong_count', 0);
    expect(own.count).toBe(1);
  });

  it('changes none of them, and cannot write rows in their name', async () => {
    const before = await snapshot(b.id);
    const profile = await a.client.from('profiles').update({ username: 'taken' }).eq('id', b.id).select();
    expect(profile.data).toEqual([]);
    const clear = await a.client.from('user_question_state').update({ wrong_count: 0 }).gt('wrong_count', 0).select();
    expect(clear.data).toEqual([]);
    const forged = await a.client.from('test_results').insert({
      user_id: b.id,
      variant: 5,
      correct_answers: 20,
      total_questions: 20,
      time_taken_seconds: 1,
    });
    expect(forged.error?.code).toBe('42501');
    expect(forged.status).toBe(403);
    await a.client.rpc('record_question_answers', { p_answers: [{ global_id: 't_1_q_1', is_correct: true }] });
    await a.client.rpc('toggle_saved_question', { p_global_id: 't_2_q_2' });
    expect(await snapshot(b.id)).toEqual(before);
    // What A did landed in A's own rows.
    expect(
      await stored('select global_id, saved from public.user_question_state where user_id = $1 order by global_id', [
        a.id,
      ]),
    ).toEqual([
      { global_id: 't_1_q_1', saved: false },
      { global_id: 't_2_q_2', saved: true },
    ]);
  });

  it('cannot move rows to another learner or change what the service sets', async () => {
    const moved = await a.client.from('profiles').update({ id: b.id }).eq('id', a.id);
    expect(moved.error?.code).toBe('42501');
    // Only the two names are the learner's to edit.
    const avatar = await a.client.from('profiles').update({ avatar_url: 'https://example.com/a.png' }).eq('id', a.id);
    expect(avatar.error?.code).toBe('42501');
    const stamp = await a.client.from('test_results').insert({
      user_id: a.id,
      variant: 1,
      correct_answers: 1,
      total_questions: 20,
      completed_at: '2001-01-01T00:00:00Z',
    });
    expect(stamp.error?.code).toBe('42501');
  });

  it('gives a visitor without a session nothing', async () => {
    const anon = anonClient();
    for (const table of ['profiles', 'test_results', 'best_test_results', 'user_question_state']) {
      const r = await anon.from(table).select('*');
      expect(r.status).toBe(401);
      expect(r.data).toBeNull();
    }
    const call = await anon.rpc('toggle_saved_question', { p_global_id: 't_1_q_1' });
    expect(call.status).toBe(401);
  });
});
