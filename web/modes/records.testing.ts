// Small question records for the screens' tests.
import type { QuestionRecord } from '../bank/types';

export function record(globalId: string, text = `Savol ${globalId}`): QuestionRecord {
  const [, ticket, , order] = globalId.split('_');
  return {
    task_info: { global_id: globalId, global_id2: globalId, ticket_num: Number(ticket), order: Number(order) },
    media_url: '',
    content: {
      uz_lat: {
        text,
        options: [
          { id: 1, text: 'Birinchi javob', is_correct: true },
          { id: 2, text: 'Ikkinchi javob', is_correct: false },
        ],
      },
    },
    izoh: { uz_lat: 'Izoh matni' },
  };
}
