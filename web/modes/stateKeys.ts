// Saved-state keys of the engine forms the mode screens start.
export function baseStateKey(dataSource: string, questionCount: number): string {
  return `testState_base_${dataSource}_${questionCount}`;
}
export function combinedStateKey(questionCount: number): string {
  return `testState_combined_${questionCount}`;
}
export function variantStateKey(ticket: number): string {
  return `testState_variant_${ticket}`;
}
export function topicStateKey(topicId: string): string {
  return `testState_mavzuli_${topicId}`;
}
