// The results store as a screen uses it: best results of the signed-in
// learner online, otherwise the local list; one instance per screen.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useAuth } from '../../account/AuthProvider';
import { announceLocalResults, readLocalResults, saveLocalResult, VARIANT_RESULTS_CHANGED } from './localResults';
import { insertOnlineResult, readOnlineResults, type SaveOutcome } from './onlineResults';
import type { ResultNumber } from './resultNumbers';
import { getVariantStatus as statusIn, type VariantResults, type VariantStatus } from './variantStatus';

export interface TestResultsStore {
  /** Stores one finished test; resolves `success` false with an `error` text on any failure, never rejects. */
  saveTestResult(variant: ResultNumber, correct: number, total: number, seconds?: number | null): Promise<SaveOutcome>;
  variantResults: VariantResults;
  getVariantStatus(variant: ResultNumber): VariantStatus;
}

export function useTestResults(): TestResultsStore {
  const { user } = useAuth();
  const userId = user?.id ?? null;
  const [variantResults, setVariantResults] = useState<VariantResults>({});
  // The learner the instance reads for; a read that ends after a change of learner is dropped.
  const current = useRef<string | null>(userId);

  const readOnline = useCallback(async (id: string) => {
    const map = await readOnlineResults(id);
    if (map && current.current === id) setVariantResults(map);
  }, []);

  useEffect(() => {
    current.current = userId;
    if (userId) void readOnline(userId);
    else setVariantResults(readLocalResults());
  }, [userId, readOnline]);

  useEffect(() => {
    const reread = () => setVariantResults(readLocalResults());
    window.addEventListener(VARIANT_RESULTS_CHANGED, reread);
    return () => window.removeEventListener(VARIANT_RESULTS_CHANGED, reread);
  }, []);

  const saveTestResult = useCallback<TestResultsStore['saveTestResult']>(
    async (variant, correct, total, seconds) => {
      const id = current.current;
      if (id) {
        const outcome = await insertOnlineResult(id, variant, correct, total, seconds);
        if (outcome.success) await readOnline(id);
        return outcome;
      }
      // A write that did not reach storage is not a save: nothing is announced.
      if (!saveLocalResult(variant, correct, total)) return { success: false, error: 'Failed to save result' };
      setVariantResults(readLocalResults());
      announceLocalResults();
      return { success: true };
    },
    [readOnline],
  );

  const getVariantStatus = useCallback((variant: ResultNumber) => statusIn(variantResults, variant), [variantResults]);

  return { saveTestResult, variantResults, getVariantStatus };
}
