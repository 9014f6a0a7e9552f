/**
 * The router numbers its history entries in their state (`idx`): 0 for the
 * entry the page loaded on, plus one per push, unchanged by a replace. The
 * state lives in the browser's history, so it survives a reload.
 */
export function historyIndex(): number {
  const state = window.history.state as { idx?: unknown } | null;
  return typeof state?.idx === 'number' ? state.idx : 0;
}
