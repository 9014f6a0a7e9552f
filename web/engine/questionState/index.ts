export { recordAnswers, fetchSavedIds, fetchWrongIds, clearWrong, countQuestionState } from './questionState';
export { toggleSaved } from './savedCache';
export { SaveQuestionButton } from './SaveQuestionButton';
