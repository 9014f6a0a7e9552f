-- Per-question state: only the identifiers of the bank, work per answer that
-- does not grow with the learner's rows, and one writer at a time per learner
-- that a waiting writer gives up after a few seconds.
--
-- Identifiers. The bank holds 64 tickets of at most 20 questions, so every
-- question is one of t_1_q_1 ... t_64_q_20. The old pattern admitted every
-- ticket and position up to 999: 998,001 rows per learner that no screen can
-- show, over which each answer in a batch used to look for the earliest
-- listed question. Rows of other identifiers can only have been written by a
-- client other than the page; they name no question and no screen shows
-- them, but they count in the list sizes, and a check left unvalidated over
-- them would refuse every later update of such a row, the clearing of the
-- whole wrong list among them. So they are deleted, and the bound is added
-- and validated over what remains; the table takes no writes meanwhile.
--
-- One writer. Outcomes of a batch were already recorded under a transaction
-- lock per learner; clearing the wrong list and flipping a saved mark took
-- their rows without it, so a clearing that held one row and waited for
-- another could deadlock against a batch that held the second and waited for
-- the first. Now every write to a learner's rows takes that lock first: the
-- procedures before their first read, a direct update (the clearing) by a
-- statement trigger before its first row. Writes without a learner (the
-- owner's maintenance, an account's deletion) take none. A clearing that
-- waited still reads the rows as they were when it started: it clears the
-- questions then listed, and one that the batch before it listed anew stays.
--
-- The wait for the lock ends after 3 seconds with 55P03 (lock_not_available),
-- and nothing is written. A batch now takes milliseconds, so a longer
-- wait means the lock is held by something other than a queue of the
-- learner's own writes, and every waiting request holds a pooled connection
-- of the data interface that other learners' requests need. The page sends a
-- batch refused with 55P03 again.

lock table public.user_question_state in share row exclusive mode;

delete from public.user_question_state
where global_id !~ '^t_([1-9]|[1-5][0-9]|6[0-4])_q_([1-9]|1[0-9]|20)$';

-- The same pattern is written in both procedures below.
alter table public.user_question_state
  add constraint user_question_state_global_id_bank
  check (global_id ~ '^t_([1-9]|[1-5][0-9]|6[0-4])_q_([1-9]|1[0-9]|20)$');

-- The earliest listed question of a learner, found without reading the others.
create index if not exists user_question_state_wrong_oldest
  on public.user_question_state (user_id, last_seen_at) where wrong_count > 0;

-- Takes the signed-in learner's write lock until the transaction ends; the key
-- is the one batches have taken from the start.
create or replace function public.lock_question_state()
returns void
language plpgsql
security definer
set search_path = ''
set lock_timeout = '3s'
as $$
declare
  v_user uuid := auth.uid();
begin
  if v_user is not null then
    perform pg_advisory_xact_lock(hashtextextended('record_question_answers:' || v_user::text, 0));
  end if;
end;
$$;

create or replace function public.lock_question_state_before_write()
returns trigger
language plpgsql
security definer
set search_path = ''
as $$
begin
  perform public.lock_question_state();
  return null;
end;
$$;

create or replace trigger user_question_state_one_writer
  before insert or update or delete on public.user_question_state
  for each statement execute function public.lock_question_state_before_write();

-- As before, with the identifiers of the bank, the lock taken through
-- lock_question_state, and the earliest other listed question read from its
-- index (one or two rows) instead of over all the learner's listed rows.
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
       or (v_item ->> 'global_id') !~ '^t_([1-9]|[1-5][0-9]|6[0-4])_q_([1-9]|1[0-9]|20)$' then
      raise exception 'malformed global_id in answer outcome: %', left(v_item::text, 80)
        using errcode = '22023';
    end if;
    if jsonb_typeof(v_item -> 'is_correct') is distinct from 'boolean' then
      raise exception 'is_correct must be true or false in answer outcome: %', left(v_item::text, 80)
        using errcode = '22023';
    end if;
  end loop;

  perform public.lock_question_state();

  for v_item in select value from jsonb_array_elements(p_answers) with ordinality order by ordinality loop
    v_id := v_item ->> 'global_id';
    if (v_item -> 'is_correct')::boolean then
      select s.last_seen_at into v_oldest
      from public.user_question_state s
      where s.user_id = v_user and s.wrong_count > 0 and s.global_id <> v_id
      order by s.last_seen_at
      limit 1;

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

-- As before, with the identifiers of the bank and the learner's lock.
create or replace function public.toggle_saved_question(p_global_id text)
returns boolean
language plpgsql
security definer
set search_path = ''
as $$
declare
  v_user uuid := auth.uid();
  v_saved boolean;
begin
  if v_user is null then
    raise exception 'not signed in' using errcode = '42501';
  end if;
  if p_global_id is null or p_global_id !~ '^t_([1-9]|[1-5][0-9]|6[0-4])_q_([1-9]|1[0-9]|20)$' then
    raise exception 'malformed global_id: %', coalesce(left(p_global_id, 80), 'null')
      using errcode = '22023';
  end if;

  perform public.lock_question_state();

  insert into public.user_question_state as s (user_id, global_id, saved, last_seen_at)
  values (v_user, p_global_id, true, clock_timestamp())
  on conflict (user_id, global_id) do update
    set saved = not s.saved, last_seen_at = excluded.last_seen_at
  returning s.saved into v_saved;

  return v_saved;
end;
$$;

-- Neither lock function is a procedure of the data interface.
revoke all on function public.lock_question_state() from public, anon, authenticated;
revoke all on function public.lock_question_state_before_write() from public, anon, authenticated;
