// Best results kept in local storage while nobody is signed in: a JSON array
// of {variant, bestScore, totalQuestions}, one per number, ascending.
import { readStored, writeStored } from '../../shell/storage';
import type { ResultNumber } from './resultNumbers';
import { isBetterResult, type VariantResult } from './variantStatus';

export const VARIANT_RESULTS_KEY = 'vektaro_variant_results';
/** Fired on the window after every local save, so every screen showing results re-reads them. */
export const VARIANT_RESULTS_CHANGED = 'variant-results-changed';

function usable(element: unknown): element is VariantResult {
  if (typeof element !== 'object' || element === null) return false;
  const { variant } = element as { variant?: unknown };
  return typeof variant === 'number' && Number.isFinite(variant) && variant !== 0;
}

/**
 * The stored best per number. Unreadable storage, text that is not JSON and
 * JSON that is not an array all read as nothing stored; of two elements of
 * one number the better result stays, the earlier on equal results. Kept
 * elements are the objects exactly as read.
 */
export function readLocalResults(): Record<ResultNumber, VariantResult> {
  const map: Record<ResultNumber, VariantResult> = {};
  const raw = readStored(VARIANT_RESULTS_KEY);
  if (!raw) return map;
  let list: unknown;
  try {
    list = JSON.parse(raw);
  } catch {
    return map;
  }
  if (!Array.isArray(list)) return map;
  for (const element of list) {
    if (!usable(element)) continue;
    const kept = map[element.variant];
    if (!kept || isBetterResult(element, kept)) map[element.variant] = element;
  }
  return map;
}

/**
 * Keeps the result when it is better than the stored best of its number (a
 * higher share right, then more answers right). Answers false only when a
 * needed write failed; a result that does not beat the best is a successful
 * save that changes nothing.
 */
export function saveLocalResult(variant: ResultNumber, correct: number, total: number): boolean {
  const map = readLocalResults();
  const kept = Object.hasOwn(map, variant) ? map[variant] : undefined;
  const result: VariantResult = { variant, bestScore: correct, totalQuestions: total };
  if (kept && !isBetterResult(result, kept)) return true;
  map[variant] = result;
  const list = Object.values(map).sort((a, b) => a.variant - b.variant);
  return writeStored(VARIANT_RESULTS_KEY, JSON.stringify(list));
}

export function announceLocalResults(): void {
  window.dispatchEvent(new Event(VARIANT_RESULTS_CHANGED));
}
