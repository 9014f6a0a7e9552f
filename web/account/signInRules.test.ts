import { expect, it } from 'vitest';
import { isValidEmail } from './signInRules';

it.each([
  ['a@b.uz', true],
  ["o'quvchi+1_x-y@mail.co.uz", true],
  ['A.B@Sub-Domain.Example.COM', true],
  ['.a@b.uz', false],
  ['a.@b.uz', false],
  ["a'@b.uz", false],
  ['a..b@b.uz', false],
  ['a@b..uz', false],
  ['a@-b.uz', false],
  ['a@b.u', false],
  ['a@b.u2', false],
  ['a b@b.uz', false],
  ['a@b', false],
])('e-mail rule: %s → %s', (email, valid) => {
  expect(isValidEmail(email)).toBe(valid);
});
