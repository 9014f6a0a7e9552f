/** A fixed text keyed by the question-language codes: Uzbek Latin, Uzbek Cyrillic, Russian. */
export interface QuestionLangText {
  oz: string;
  uz: string;
  ru: string;
}
