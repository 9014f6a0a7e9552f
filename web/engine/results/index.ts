export * from './resultNumbers';
export type { VariantStatus } from './variantStatus';
export { VARIANT_RESULTS_KEY, VARIANT_RESULTS_CHANGED } from './localResults';
export { useTestResults } from './useTestResults';
