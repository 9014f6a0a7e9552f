// Shapes of the master bank and of the delivered question files.

import type { ContentLanguage, DifficultQuestionStats, QuestionRecord } from '../../web/bank/types';

export type { ContentLanguage, DifficultQuestionStats, QuestionRecord } from '../../web/bank/types';

export const CONTENT_LANGUAGES: ContentLanguage[] = ['uz_lat', 'uz_cyr', 'ru'];

/**
 * The one input of the content build: every record in the full shape, the topic membership
 * (topic id to the global ids of its questions, in file order) and the difficult-question statistics.
 */
export interface MasterBank {
  records: QuestionRecord[];
  topics: Record<string, string[]>;
  difficult: DifficultQuestionStats;
}

/** Topic ids with their delivered file names under /mavzuli2/ (topic "31" is the whole bank). */
export const TOPIC_IDS = [
  '1',
  '2',
  '3',
  '4',
  '5',
  '6',
  '7',
  '8',
  '9',
  '10',
  '11',
  '12',
  '13',
  '14',
  '15',
  '16',
  '17',
  '18',
  '19',
  '20',
  '21',
  '22',
  '23',
  '24',
  '25',
  '26',
  '27',
  '28',
  '29',
  '30',
  '33',
  '34',
  '35a',
];

export function topicFile(id: string): string {
  return id === '34' ? '34tengaxamiyatli.json' : `${id}.json`;
}

/** The empty topic file that the folder also holds; no topic names it. */
export const EMPTY_TOPIC_FILE = '35b.json';

export const SINGLE_LANGUAGE_FILES: Record<ContentLanguage, string> = {
  uz_lat: 'barcha-uz-lat.json',
  uz_cyr: 'barcha-uz-cyr.json',
  ru: 'barcha-ru.json',
};

export function parseGlobalId(id: string): { ticket: number; position: number } | null {
  const m = /^t_([1-9]\d*)_q_([1-9]\d*)$/.exec(id);
  return m ? { ticket: Number(m[1]), position: Number(m[2]) } : null;
}

/** Bank order: ticket, then position. */
export function compareRecords(a: QuestionRecord, b: QuestionRecord): number {
  return a.task_info.ticket_num - b.task_info.ticket_num || a.task_info.order - b.task_info.order;
}
