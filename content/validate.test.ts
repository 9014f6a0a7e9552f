import { describe, expect, it, beforeAll } from 'vitest';
import { existsSync, mkdtempSync, readFileSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { derive } from './buildQuestionFiles';
import {
  MAX_TEXT_LENGTH,
  checkPictureFiles,
  validateBank,
  validateDelivered,
  type Expectations,
  type Violation,
} from './validate';
import type { MasterBank, QuestionRecord } from './lib/bank';

/** Bytes with a WebP (lossless) header of the given size; enough for the header reader. */
function fakeWebp(w: number, h: number): Buffer {
  const b = Buffer.alloc(30);
  b.write('RIFF', 0);
  b.writeUInt32LE(22, 4);
  b.write('WEBPVP8L', 8);
  b.writeUInt32LE(9, 16);
  b[20] = 0x2f;
  b.writeUInt32LE((w - 1) | ((h - 1) << 14), 21);
  return b;
}

function record(ticket: number, position: number, options: number, media = ''): QuestionRecord {
  const id = `t_${ticket}_q_${position}`;
  const list = (lang: string) =>
    Array.from({ length: options }, (_, i) => ({ id: i + 1, text: `${lang} ${i + 1}`, is_correct: i === 0 }));
  return {
    task_info: {
      global_id: id,
      global_id2: id,
      ticket_num: ticket,
      order: position,
      remapped_from: `t_9_q_${position}`,
    },
    media_url: media,
    content: {
      uz_lat: { text: `Savol ${id}`, options: list('lat') },
      uz_cyr: { text: `Савол ${id}`, options: list('cyr') },
      ru: { text: `Вопрос ${id}`, options: list('ru') },
    },
    izoh: { uz_lat: 'Izoh', uz_cyr: 'Изоҳ', ru: 'Пояснение' },
  };
}

/** Five questions in two tickets (3 + 2) that meet these expectations exactly. */
function smallBank(): MasterBank {
  const records = [
    record(1, 1, 2, 'u1uz.webp'),
    record(1, 2, 3, 'u1uz.webp'),
    record(1, 3, 4),
    record(2, 1, 3, 'u2-2.webp'),
    record(2, 2, 5),
  ];
  records[1].content.ru!.options = [...records[1].content.ru!.options].reverse().map((o, i) => ({ ...o, id: i + 1 }));
  records[2].content.uz_lat!.options.forEach((o, i) => (o.id = [1, 2, 4, 5][i]));
  records[2].content.uz_cyr!.options.forEach((o, i) => (o.id = [1, 2, 4, 5][i]));
  records[2].content.ru!.options.forEach((o, i) => (o.id = [1, 2, 4, 5][i]));
  records[3].task_info.remapped_from = null;
  delete records[4].task_info.remapped_from;
  return {
    records,
    topics: { a: ['t_1_q_1', 't_1_q_2', 't_1_q_3'], b: ['t_1_q_1', 't_2_q_1', 't_2_q_2'] },
    difficult: {
      sana: '2026-09-06',
      jamiUser: 3,
      guruhSoni: 2,
      guruhHajmi: 2,
      guruhlar: [
        { n: 1, dan: 1, gacha: 2, ort: 5, max: 6, min: 4, jami: 10, ids: ['t_1_q_2', 't_2_q_1'] },
        { n: 2, dan: 3, gacha: 4, ort: 3, max: 3, min: 2, jami: 5, ids: ['t_1_q_3', 't_2_q_2'] },
      ],
    },
  };
}

const SMALL: Expectations = {
  ticketSizes: [3, 2],
  optionCounts: { 2: 1, 3: 2, 4: 1, 5: 1 },
  russianOrderDiffers: 1,
  remapped: { string: 3, null: 1, absent: 1 },
  skippedIds: 1,
  pictured: 3,
  distinctPictures: 2,
  numberedPictures: 1,
  ticketPictures: { count: 1, tickets: [2, 2] },
  sharedPictures: 1,
  maxPictureNumber: 10,
  topicSizes: { a: 3, b: 3 },
  topicsTwice: 1,
  difficult: { size: 2, jami: [10, 5] },
};

const find = (vs: Violation[], id: string | undefined, text: string) =>
  vs.some((v) => v.id === id && v.message.includes(text));

describe('validator', () => {
  // The sample bank is a build product of `make content`; a build with another bank has none.
  it.skipIf(!existsSync('build/sample/bank.json'))('passes the sample bank and the files built from it', () => {
    const bank = JSON.parse(readFileSync('build/sample/bank.json', 'utf8')) as MasterBank;
    expect(validateBank(bank)).toEqual([]);
    expect(validateDelivered(bank, 'build/content')).toEqual([]);
  });

  it('passes a small bank that meets its expectations', () => {
    expect(validateBank(smallBank(), SMALL)).toEqual([]);
  });

  const C = (r: QuestionRecord) => r.content;
  const cases: [string, (b: MasterBank) => void, string | undefined, string][] = [
    ['blank question text', (b) => (C(b.records[0]).uz_cyr!.text = '  '), 't_1_q_1', 'content.uz_cyr.text is blank'],
    ['line break in a question', (b) => (C(b.records[0]).ru!.text = 'a\nb'), 't_1_q_1', 'line break'],
    ['missing language', (b) => delete C(b.records[3]).ru, 't_2_q_1', 'content.ru missing'],
    [
      'blank explanation',
      (b) => ((b.records[4].izoh as Record<string, string>).uz_lat = ''),
      't_2_q_2',
      'izoh.uz_lat is blank',
    ],
    ['blank answer', (b) => (C(b.records[4]).uz_lat!.options[2].text = ''), 't_2_q_2', 'option 3 text is blank'],
    [
      'two correct answers',
      (b) => (C(b.records[3]).uz_lat!.options[1].is_correct = true),
      't_2_q_1',
      '2 correct options',
    ],
    ['option counts differ', (b) => C(b.records[4]).ru!.options.pop(), 't_2_q_2', 'option counts differ'],
    [
      'Cyrillic correct id differs',
      (b) => {
        const o = C(b.records[3]).uz_cyr!.options;
        o[0].is_correct = false;
        o[1].is_correct = true;
      },
      't_2_q_1',
      'differs between uz_lat',
    ],
    [
      'duplicate global_id',
      (b) => (b.records[4].task_info.global_id = b.records[4].task_info.global_id2 = 't_2_q_1'),
      't_2_q_1',
      'not unique',
    ],
    ['order differs from the id', (b) => (b.records[1].task_info.order = 7), 't_1_q_2', 'order 7 differs'],
    ['malformed picture name', (b) => (b.records[2].media_url = 'pic.png'), 't_1_q_3', 'not a picture name'],
    ['topic names an unknown question', (b) => (b.topics.a[2] = 't_5_q_5'), 't_5_q_5', 'not in the bank'],
    ['question in no topic', (b) => (b.topics.b[2] = 't_1_q_2'), 't_2_q_2', 'stands in no topic'],
    ['difficult id unknown', (b) => (b.difficult.guruhlar[1].ids[0] = 't_8_q_1'), 't_8_q_1', 'not in the bank'],
    ['difficult jami', (b) => (b.difficult.guruhlar[0].jami = 11), undefined, 'jami 11, expected 10'],
    ['ticket size', (b) => b.records.pop(), undefined, 'ticket 2 has 1 questions, expected 2'],
    [
      'option count distribution',
      (b) => C(b.records[0]).uz_lat!.options.push({ id: 3, text: 'x', is_correct: false }),
      undefined,
      'option counts',
    ],
    ['pictures shared', (b) => (b.records[1].media_url = 'u3uz.webp'), undefined, 'pictures that serve two records: 0'],
    [
      'an option that is null',
      (b) => ((C(b.records[3]).ru!.options as unknown[])[1] = null),
      't_2_q_1',
      'content.ru option 2 is not an object',
    ],
    // t_1_q_2 asks t_1_q_1's question with its picture, and its right answer is t_1_q_1's wrong option.
    [
      "a right answer that is another's wrong option",
      (b) => {
        for (const lang of ['uz_lat', 'uz_cyr', 'ru'] as const)
          C(b.records[1])[lang]!.text = C(b.records[0])[lang]!.text;
        for (const lang of ['uz_lat', 'uz_cyr'] as const)
          C(b.records[1])[lang]!.options.forEach((o, i) => (o.is_correct = i === 1));
      },
      't_1_q_1',
      'right answer is a wrong option of t_1_q_2, which asks the same question (uz_lat) with the same picture',
    ],
    [
      'a text of two million characters',
      (b) => (C(b.records[2]).ru!.text = 'x'.repeat(2_000_000)),
      't_1_q_3',
      'content.ru.text is 2000000 characters long, more than',
    ],
    [
      'a script element in an answer',
      (b) => (C(b.records[4]).uz_cyr!.options[1].text = 'Ha<script>alert(1)</script>'),
      't_2_q_2',
      'content.uz_cyr option 2 text holds markup: "<script>"',
    ],
    [
      'an image tag in an explanation',
      (b) => ((b.records[0].izoh as Record<string, string>).ru = 'См. <img src=x onerror=alert(1)>'),
      't_1_q_1',
      'izoh.ru holds markup: "<img src=x onerror=alert(1)>"',
    ],
    [
      'a closing tag in a question',
      (b) => (C(b.records[3]).uz_lat!.text = 'Savol</p>'),
      't_2_q_1',
      'content.uz_lat.text holds markup',
    ],
  ];
  it.each(cases)('reports %s', (_name, plant, id, text) => {
    const bank = smallBank();
    plant(bank);
    const vs = validateBank(bank, SMALL);
    expect(find(vs, id, text), JSON.stringify(vs, null, 1)).toBe(true);
  });

  it('accepts a "<" in prose and a text at the length limit', () => {
    const bank = smallBank();
    C(bank.records[0]).uz_lat!.text = "Tezlik < 5 km/soat bo'lsa, 3<5 va 5 > 3; to'g'rimi?";
    C(bank.records[1]).ru!.options[0].text = 'Менее <10 м';
    (bank.records[2].izoh as Record<string, string>).uz_cyr = 'x'.repeat(MAX_TEXT_LENGTH);
    expect(validateBank(bank, SMALL)).toEqual([]);
  });

  it('reports each question whose picture is missing from the picture folder', () => {
    const images = mkdtempSync(join(tmpdir(), 'rulmon-images-'));
    try {
      writeFileSync(join(images, 'u1uz.webp'), fakeWebp(4, 3));
      const bank = smallBank();
      expect(checkPictureFiles(bank.records, images)).toEqual([
        { id: 't_2_q_1', message: `picture u2-2.webp is missing from ${images}` },
      ]);
      writeFileSync(join(images, 'u2-2.webp'), fakeWebp(5, 2));
      expect(checkPictureFiles(bank.records, images)).toEqual([]);
    } finally {
      rmSync(images, { recursive: true, force: true });
    }
  });

  it('reports pictures with the same pixels asked the same way with different right answers', () => {
    const bank = smallBank();
    // t_2_q_1 asks t_1_q_1's question over another file that shows the same pixels.
    for (const lang of ['uz_lat', 'uz_cyr', 'ru'] as const) {
      C(bank.records[3])[lang]!.text = C(bank.records[0])[lang]!.text;
      C(bank.records[3])[lang]!.options[0].text = 'another answer';
    }
    expect(validateBank(bank, SMALL)).toEqual([]);
    const pixels = new Map([
      ['u1uz.webp', 'same'],
      ['u2-2.webp', 'same'],
    ]);
    const vs = validateBank(bank, SMALL, pixels);
    expect(vs).toEqual([
      {
        id: 't_1_q_1',
        message:
          't_2_q_1 asks the same question (uz_lat) with a picture with the same pixels (u1uz.webp, u2-2.webp) but has another right answer',
      },
    ]);
  });

  describe('built files', () => {
    let dir: string;
    let images: string;
    beforeAll(() => {
      dir = mkdtempSync(join(tmpdir(), 'rulmon-content-'));
      images = mkdtempSync(join(tmpdir(), 'rulmon-images-'));
      writeFileSync(join(images, 'u1uz.webp'), fakeWebp(4, 3));
      writeFileSync(join(images, 'u2-2.webp'), fakeWebp(5, 2));
      return () => {
        rmSync(dir, { recursive: true, force: true });
        rmSync(images, { recursive: true, force: true });
      };
    });

    it('match the bank after a build, and each planted difference is reported', () => {
      const bank = smallBank();
      expect(derive(bank, images, dir)).toEqual([]);
      expect(validateDelivered(bank, dir)).toEqual([]);
      const topic = JSON.parse(readFileSync(join(dir, 'mavzuli2/b.json'), 'utf8'));
      expect(topic.map((r: QuestionRecord) => r.task_info.order)).toEqual([1, 2, 3]);

      unlinkSync(join(dir, 'images/u2-2.webp'));
      writeFileSync(join(dir, 'images/u9uz.webp'), fakeWebp(1, 1));
      const ru = JSON.parse(readFileSync(join(dir, 'barcha-ru.json'), 'utf8'));
      ru[3].content.ru.text = 'changed';
      writeFileSync(join(dir, 'barcha-ru.json'), JSON.stringify(ru));
      unlinkSync(join(dir, 'data/variants/v2.json'));
      const vs = validateDelivered(bank, dir);
      expect(find(vs, 't_2_q_1', 'picture u2-2.webp is missing')).toBe(true);
      expect(find(vs, undefined, 'images/u9uz.webp is named by no question')).toBe(true);
      expect(find(vs, 't_2_q_1', 'barcha-ru.json record 4 differs')).toBe(true);
      expect(find(vs, undefined, 'data/variants/v2.json is missing')).toBe(true);
      expect(existsSync(join(dir, 'mavzuli2/35b.json'))).toBe(true);
    });

    it('are not written when a picture the bank names is missing', () => {
      const bank = smallBank();
      const out = join(dir, 'missing');
      bank.records[4].media_url = 'u7uz.webp';
      expect(derive(bank, images, out)).toEqual([`t_2_q_2: picture u7uz.webp is missing from ${images}`]);
      expect(existsSync(join(out, 'barcha.json'))).toBe(false);
    });
  });
});
