-- Learner accounts: profile, finished-test results and per-question progress.
-- Every table is readable and changeable only by its owner (row-level security);
-- the procedures act for auth.uid() alone and never take a user id.

-- Profiles ------------------------------------------------------------------

create table public.profiles (
  id uuid primary key references auth.users (id) on delete cascade,
  username text,
  full_name text,
  avatar_url text,
  created_at timestamptz not null default now()
);

alter table public.profiles enable row level security;

create policy "profiles: owner reads" on public.profiles
  for select to authenticated
  using (id = (select auth.uid()));

create policy "profiles: owner updates" on public.profiles
  for update to authenticated
  using (id = (select auth.uid()))
  with check (id = (select auth.uid()));

-- One profile per account, made when the account is made.
create function public.handle_new_user()
returns trigger
language plpgsql
security definer
set search_path = ''
as $$
begin
  insert into public.profiles (id, username, full_name)
  values (
    new.id,
    nullif(btrim(new.raw_user_meta_data ->> 'username'), ''),
    nullif(btrim(new.raw_user_meta_data ->> 'full_name'), '')
  )
  on conflict (id) do nothing;
  return new;
end;
$$;

create trigger on_auth_user_created
  after insert on auth.users
  for each row execute function public.handle_new_user();

-- Finished tests --------------------------------------------------------------

create table public.test_results (
  id bigint generated always as identity primary key,
  user_id uuid not null references auth.users (id) on delete cascade,
  variant integer not null check (variant between 1 and 100),
  correct_answers integer not null check (correct_answers >= 0),
  total_questions integer not null check (total_questions > 0),
  time_taken_seconds integer check (time_taken_seconds between 0 and 7200),
  completed_at timestamptz not null default now(),
  check (correct_answers <= total_questions)
);

create index test_results_user_completed on public.test_results (user_id, completed_at desc);
create index test_results_user_score on public.test_results (user_id, correct_answers desc);
create index test_results_user_variant on public.test_results (user_id, variant, correct_answers desc);

alter table public.test_results enable row level security;

create policy "test_results: owner reads" on public.test_results
  for select to authenticated
  using (user_id = (select auth.uid()));

-- The row must name its author; the client's word for it is not taken.
create policy "test_results: owner inserts" on public.test_results
  for insert to authenticated
  with check (user_id = (select auth.uid()));

-- Best result per result number, so that no number falls outside a row limit.
-- Equal scores keep the earliest row. Runs with the reader's rights, so the
-- table's row-level security applies.
create view public.best_test_results
with (security_invoker = true)
as
select distinct on (user_id, variant)
  user_id, variant, correct_answers, total_questions, time_taken_seconds, completed_at
from public.test_results
order by user_id, variant, correct_answers desc, completed_at asc, id asc;

-- Per-question progress -------------------------------------------------------

create table public.user_question_state (
  user_id uuid not null references auth.users (id) on delete cascade,
  global_id text not null check (global_id ~ '^t_[1-9][0-9]{0,2}_q_[1-9][0-9]{0,2}$'),
  saved boolean not null default false,
  wrong_count integer not null default 0 check (wrong_count >= 0),
  last_seen_at timestamptz not null default now(),
  primary key (user_id, global_id)
);

create index user_question_state_saved
  on public.user_question_state (user_id, last_seen_at desc) where saved;
create index user_question_state_wrong
  on public.user_question_state (user_id, wrong_count desc, last_seen_at desc) where wrong_count > 0;

alter table public.user_question_state enable row level security;

create policy "user_question_state: owner reads" on public.user_question_state
  for select to authenticated
  using (user_id = (select auth.uid()));

create policy "user_question_state: owner updates" on public.user_question_state
  for update to authenticated
  using (user_id = (select auth.uid()))
  with check (user_id = (select auth.uid()));

-- Outcomes of one finished test: 1 to 100 items {global_id, is_correct}.
-- A wrong answer lists the question (or raises its count); a correct answer
-- moves a listed question to the end of the wrong list (count 1, seen before
-- every other listed question); every answered question is marked as seen.
-- Any bad item refuses the whole call, so nothing is written.
-- Answers the number of outcomes recorded.
create function public.record_question_answers(p_answers jsonb)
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
        set wrong_count = s.wrong_count + 1, last_seen_at = excluded.last_seen_at;
    end if;
    v_count := v_count + 1;
  end loop;

  return v_count;
end;
$$;

-- Flips the saved mark of one question and answers the new mark; a question
-- without a row becomes saved.
create function public.toggle_saved_question(p_global_id text)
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
  if p_global_id is null or p_global_id !~ '^t_[1-9][0-9]{0,2}_q_[1-9][0-9]{0,2}$' then
    raise exception 'malformed global_id: %', coalesce(left(p_global_id, 80), 'null')
      using errcode = '22023';
  end if;

  insert into public.user_question_state as s (user_id, global_id, saved, last_seen_at)
  values (v_user, p_global_id, true, clock_timestamp())
  on conflict (user_id, global_id) do update
    set saved = not s.saved, last_seen_at = excluded.last_seen_at
  returning s.saved into v_saved;

  return v_saved;
end;
$$;

-- Rights ------------------------------------------------------------------------
-- Hosted projects grant everything in public to anon and authenticated by
-- default; take it back and give only what the page uses.

revoke all on table public.profiles, public.test_results, public.best_test_results,
  public.user_question_state from anon, authenticated;

grant select on table public.profiles to authenticated;
grant update (username, full_name) on table public.profiles to authenticated;

grant select on table public.test_results, public.best_test_results to authenticated;
grant insert (user_id, variant, correct_answers, total_questions, time_taken_seconds)
  on table public.test_results to authenticated;

grant select on table public.user_question_state to authenticated;
grant update (wrong_count) on table public.user_question_state to authenticated;

revoke all on function public.handle_new_user() from public, anon, authenticated;
revoke all on function public.record_question_answers(jsonb) from public, anon;
revoke all on function public.toggle_saved_question(text) from public, anon;
grant execute on function public.record_question_answers(jsonb) to authenticated;
grant execute on function public.toggle_saved_question(text) to authenticated;
