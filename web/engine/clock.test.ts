import { expect, it } from 'vitest';
import { formatClock } from './clock';

it.each([
  [1500, '25:00'],
  [6000, '100:00'],
  [59, '00:59'],
  [0, '00:00'],
])('%i seconds show as %s', (seconds, text) => expect(formatClock(seconds)).toBe(text));
