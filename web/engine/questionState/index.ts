export {
  recordAnswers,
  fetchSavedIds,
  fetchWrongIds,
  clearWrong,
  countQuestionState,
  MAX_RECORDED_OUTCOMES,
  DEFAULT_LIST_LIMIT,
  type QuestionOutcome,
  type QuestionStateCounts,
} from './questionState';
export { ensureSavedLoaded, isSaved, subscribeSaved, toggleSaved } from './savedCache';
export { SaveQuestionButton, type SaveQuestionButtonProps } from './SaveQuestionButton';
