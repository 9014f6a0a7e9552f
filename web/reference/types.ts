// The one type of a text in the three question-text forms belongs to the question bank.
export type { QuestionLangText } from "../bank/types";
