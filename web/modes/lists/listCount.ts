// How many placeholder cards a list shows while it loads: the number of
// identifiers its last load returned, kept under "list-count:" + mode.
import { readStored, writeStored } from '../../shell/storage';

export type ListMode = 'wrong' | 'saved';

const DEFAULT_PLACEHOLDERS: Record<ListMode, number> = { wrong: 6, saved: 2 };
export const MAX_PLACEHOLDERS = 6;

export const listCountKey = (mode: ListMode) => `list-count:${mode}`;

/** A stored finite number above 0 gives that many, at most 6; anything else the mode's default. */
export function placeholderCount(mode: ListMode): number {
  const stored = readStored(listCountKey(mode));
  const n = stored === null ? NaN : Number(stored);
  return Number.isFinite(n) && n > 0 ? Math.min(n, MAX_PLACEHOLDERS) : DEFAULT_PLACEHOLDERS[mode];
}

/** Keeps the full number; the cap applies when it is read. */
export function rememberListCount(mode: ListMode, count: number): void {
  writeStored(listCountKey(mode), String(count));
}
