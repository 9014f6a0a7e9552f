-- Outcomes of one learner's finished tests are recorded one batch at a time.
-- Two batches of one learner (two devices finishing at once) that hold the
-- same questions in different orders used to take their rows in opposite
-- orders and deadlock, and the loser's answers were lost. A transaction lock
-- per learner, taken before the first row, makes the later batch wait
-- instead; batches of different learners still run side by side (two
-- learners whose keys collide merely wait for each other).
-- The wrong count stops at 10,000, the bound the table keeps from the next
-- migration on.
-- Otherwise as before: 1 to 100 items {global_id, is_correct}; a wrong answer
-- lists the question (or raises its count); a correct answer moves a listed
-- question to the end of the wrong list (count 1, seen before every other
-- listed question); every answered question is marked as seen. Any bad item
-- refuses the whole call, so nothing is written. Answers the number of
-- outcomes recorded.
create or replace function public.record_question_answers(p_answers jsonb)
returns integer
language plpgsql
security definer
set search_path = ''
as $$
declare
  v_user uuid := auth.uid();
  v_item jsonb;
  v_id text;
  v_count integer := 0;
  v_oldest timestamptz;
begin
  if v_user is null then
    raise exception 'not signed in' using errcode = '42501';
  end if;
  if p_answers is null or jsonb_typeof(p_answers) <> 'array' then
    raise exception 'p_answers must be an array of answer outcomes' using errcode = '22023';
  end if;
  if jsonb_array_length(p_answers) not between 1 and 100 then
    raise exception 'p_answers must hold 1 to 100 outcomes, got %', jsonb_array_length(p_answers)
      using errcode = '22023';
  end if;

  for v_item in select value from jsonb_array_elements(p_answers) loop
    if jsonb_typeof(v_item) <> 'object'
       or jsonb_typeof(v_item -> 'global_id') is distinct from 'string'
       or (v_item ->> 'global_id') !~ '^t_[1-9][0-9]{0,2}_q_[1-9][0-9]{0,2}$' then
      raise exception 'malformed global_id in answer outcome: %', left(v_item::text, 80)
        using errcode = '22023';
    end if;
    if jsonb_typeof(v_item -> 'is_correct') is distinct from 'boolean' then
      raise exception 'is_correct must be true or false in answer outcome: %', left(v_item::text, 80)
        using errcode = '22023';
    end if;
  end loop;

  -- Held until the transaction ends; rows not yet made cannot be locked, so
  -- locking the rows in a fixed order would not cover two first answers.
  perform pg_advisory_xact_lock(hashtextextended('record_question_answers:' || v_user::text, 0));

  for v_item in select value from jsonb_array_elements(p_answers) with ordinality order by ordinality loop
    v_id := v_item ->> 'global_id';
    if (v_item -> 'is_correct')::boolean then
      select min(last_seen_at) into v_oldest
      from public.user_question_state
      where user_id = v_user and wrong_count > 0 and global_id <> v_id;

      update public.user_question_state
      set wrong_count = 1,
          last_seen_at = least(clock_timestamp(), v_oldest - interval '1 millisecond')
      where user_id = v_user and global_id = v_id and wrong_count > 0;

      if not found then
        insert into public.user_question_state as s (user_id, global_id, last_seen_at)
        values (v_user, v_id, clock_timestamp())
        on conflict (user_id, global_id) do update set last_seen_at = excluded.last_seen_at;
      end if;
    else
      insert into public.user_question_state as s (user_id, global_id, wrong_count, last_seen_at)
      values (v_user, v_id, 1, clock_timestamp())
      on conflict (user_id, global_id) do update
        set wrong_count = least(s.wrong_count + 1, 10000), last_seen_at = excluded.last_seen_at;
    end if;
    v_count := v_count + 1;
  end loop;

  return v_count;
end;
$$;
