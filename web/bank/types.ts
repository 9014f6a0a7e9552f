// The stored question record, the normalised test question and the difficult-question statistics.

/** Text-form keys of `content`, `izoh` and topic names. */
export type ContentLanguage = 'uz_lat' | 'uz_cyr' | 'ru';

// Question-language codes ("oz" Uzbek Latin, "uz" Uzbek Cyrillic, "ru" Russian) belong to the interface language.
import type { QuestionLanguage } from '../shell/language';
export type { QuestionLanguage };

/** A fixed text in the three question-text forms, keyed by the question-language codes. */
export type QuestionLangText = Record<QuestionLanguage, string>;

export interface AnswerOption {
  id: number;
  text: string;
  is_correct: boolean;
}

export interface QuestionContent {
  text: string;
  options: AnswerOption[];
}

export interface TaskInfo {
  global_id: string;
  global_id2: string;
  ticket_num: number;
  order: number;
  remapped_from?: string | null;
}

export interface QuestionRecord {
  task_info: TaskInfo;
  /** Picture file name under /images/, or "" when the question has none. */
  media_url: string;
  content: Partial<Record<ContentLanguage, QuestionContent>>;
  /** Explanation per text form; older files carry a plain string. */
  izoh: Partial<Record<ContentLanguage, string>> | string;
}

export interface TestAnswer {
  id: number;
  text: string;
}

export interface TestQuestion {
  /** 1-based position in the normalised list. */
  id: number;
  globalId?: string;
  text: string;
  image?: string;
  correctAnswer: number;
  answers: TestAnswer[];
  izoh?: string;
}

export interface DifficultQuestionGroup {
  n: number;
  dan: number;
  gacha: number;
  ort: number;
  max: number;
  min: number;
  jami: number;
  ids: string[];
}

export interface DifficultQuestionStats {
  sana: string;
  jamiUser: number;
  guruhSoni: number;
  guruhHajmi: number;
  guruhlar: DifficultQuestionGroup[];
}
