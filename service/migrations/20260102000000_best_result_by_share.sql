-- Best result per result number by the share of questions answered right,
-- then by the number answered right. Topic tests are stored under the same
-- numbers as the 20-question tickets, and a topic's 25 of 59 must not take
-- the place of a ticket's 19 of 20. Between tickets, whose totals are equal,
-- nothing changes. Stored rows stay as they are.
--
-- The share is a float8 quotient: division is correctly rounded, so equal
-- shares (19 of 20, 57 of 60) give the same value, and two different shares
-- of tests of the bank's size differ far above its precision.
-- Equal results keep the earliest row, as before.
create or replace view public.best_test_results
with (security_invoker = true)
as
select distinct on (user_id, variant)
  user_id, variant, correct_answers, total_questions, time_taken_seconds, completed_at
from public.test_results
order by user_id, variant,
  correct_answers::float8 / total_questions desc,
  correct_answers desc,
  completed_at asc,
  id asc;
