-- Bounds a real screen can reach, so that the service keeps no result or
-- count that no screen can produce.
--
-- total_questions: at most 1,275, the questions of the whole bank, which is
-- also the largest test the program gives (the topic test of every
-- question). correct_answers is already kept at or below total_questions.
--
-- wrong_count: at most 10,000. Only record_question_answers raises it, by
-- one per finished test in which the question was answered wrongly, and it
-- stops there; the page's only direct update clears it. Ten thousand
-- wrong answers to one question is years of daily practice, so no learner
-- is ever refused, while a forged count cannot push the list out of shape.
--
-- The constraints are added without scanning the stored rows, so the
-- migration applies whatever those hold; every row written from now on is
-- checked. Each is then validated when every stored row already keeps it.

alter table public.test_results
  add constraint test_results_total_questions_bank
  check (total_questions <= 1275) not valid;

alter table public.user_question_state
  add constraint user_question_state_wrong_count_bound
  check (wrong_count <= 10000) not valid;

do $$
begin
  alter table public.test_results validate constraint test_results_total_questions_bank;
exception when check_violation then
  raise notice 'test_results holds rows beyond the bound; they stay, new rows are checked';
end;
$$;

do $$
begin
  alter table public.user_question_state validate constraint user_question_state_wrong_count_bound;
exception when check_violation then
  raise notice 'user_question_state holds counts beyond the bound; they stay, new ones are checked';
end;
$$;
