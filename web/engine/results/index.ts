export * from './resultNumbers';
export {
  passMark,
  statusOf,
  getVariantStatus,
  type VariantResult,
  type VariantResults,
  type VariantStatus,
} from './variantStatus';
export { VARIANT_RESULTS_KEY, VARIANT_RESULTS_CHANGED, readLocalResults } from './localResults';
export type { SaveOutcome } from './onlineResults';
export { useTestResults, type TestResultsStore } from './useTestResults';
