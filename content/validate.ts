// Checks a master bank, and optionally the files built from it, against every invariant and count
// the program relies on. Each problem is reported on its own line, with the question's global_id
// where one question is at fault. With --images, every picture a record names must be in that folder.
//   npx tsx content/validate.ts --bank <master.json> [--dir <content-dir>] [--images <picture-dir>]
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { isDeepStrictEqual } from 'node:util';
import {
  CONTENT_LANGUAGES,
  EMPTY_TOPIC_FILE,
  SINGLE_LANGUAGE_FILES,
  compareRecords,
  parseGlobalId,
  topicFile,
  type ContentLanguage,
  type MasterBank,
  type QuestionRecord,
} from './lib/bank';
import { singleLanguage, topicRecords } from './buildQuestionFiles';
import { webpSize } from './lib/webp';
import { pictureHashes } from './lib/pixels';
import { arg } from './lib/cli';

export interface Violation {
  id?: string;
  message: string;
}

export interface Expectations {
  /** Questions per ticket, ticket 1 first. */
  ticketSizes: number[];
  optionCounts: Record<number, number>;
  russianOrderDiffers: number;
  remapped: { string: number; null: number; absent: number };
  skippedIds: number;
  pictured: number;
  distinctPictures: number;
  numberedPictures: number;
  ticketPictures: { count: number; tickets: [number, number] };
  sharedPictures: number;
  maxPictureNumber: number;
  topicSizes: Record<string, number>;
  topicsTwice: number;
  difficult: { size: number; jami: number[] };
}

/** What the delivered bank holds. */
export const BANK_EXPECTATIONS: Expectations = {
  ticketSizes: [...Array(63).fill(20), 15],
  optionCounts: { 2: 196, 3: 653, 4: 298, 5: 128 },
  russianOrderDiffers: 266,
  remapped: { string: 1249, null: 16, absent: 10 },
  skippedIds: 1,
  pictured: 754,
  distinctPictures: 750,
  numberedPictures: 715,
  ticketPictures: { count: 35, tickets: [62, 64] },
  sharedPictures: 4,
  maxPictureNumber: 2001,
  topicSizes: {
    '1': 52,
    '2': 51,
    '3': 39,
    '4': 19,
    '5': 59,
    '6': 36,
    '7': 54,
    '8': 39,
    '9': 36,
    '10': 42,
    '11': 38,
    '12': 31,
    '13': 27,
    '14': 66,
    '15': 43,
    '16': 34,
    '17': 35,
    '18': 38,
    '19': 34,
    '20': 83,
    '21': 26,
    '22': 34,
    '23': 44,
    '24': 29,
    '25': 21,
    '26': 39,
    '27': 48,
    '28': 51,
    '29': 23,
    '30': 34,
    '33': 29,
    '34': 50,
    '35a': 34,
  },
  topicsTwice: 43,
  difficult: { size: 50, jami: [1570, 1163, 1002, 910, 831] },
};

const blank = (s: unknown) => typeof s !== 'string' || s.trim() === '';

/** Longest text a question, answer or explanation may have: many times the longest real one. */
export const MAX_TEXT_LENGTH = 10_000;

/**
 * The start of a tag, comment or declaration: "<" followed by a letter, "/", "!" or "?". A "<"
 * in prose ("< 5", "<5") is text.
 */
const MARKUP = /<[A-Za-z/!?][^<>]{0,40}>?/;

/** A text field too long to be a real text, or holding markup the page must never be handed. */
function checkText(bad: (message: string) => void, what: string, text: unknown): void {
  if (typeof text !== 'string') return;
  if (text.length > MAX_TEXT_LENGTH) bad(`${what} is ${text.length} characters long, more than ${MAX_TEXT_LENGTH}`);
  const markup = MARKUP.exec(text);
  if (markup) bad(`${what} holds markup: ${JSON.stringify(markup[0])}`);
}

function countsText(m: Map<number | string, number>): string {
  return [...m.entries()]
    .sort((a, b) => (a[0] < b[0] ? -1 : 1))
    .map(([k, v]) => `${k}: ${v}`)
    .join(', ');
}

function checkCount(out: Violation[], what: string, actual: number, expected: number): void {
  if (actual !== expected) out.push({ message: `${what}: ${actual}, expected ${expected}` });
}

/** What one record adds to the counts over the whole bank. */
interface RecordTally {
  options?: number;
  ruDiffers?: boolean;
  skipped?: boolean;
}

type Report = (message: string) => void;

/** The identifier fields agree with each other, and remapped_from names an identifier or is null. */
function checkIdentity(ti: QuestionRecord['task_info'], id: string, bad: Report): void {
  const parsed = parseGlobalId(id);
  if (!parsed) bad(`global_id "${id}" is not of the form t_<ticket>_q_<position>`);
  else {
    if (ti.ticket_num !== parsed.ticket) bad(`ticket_num ${ti.ticket_num} differs from the global_id`);
    if (ti.order !== parsed.position) bad(`order ${ti.order} differs from the global_id`);
  }
  if (ti.global_id2 !== id) bad('global_id2 differs from global_id');
  if (
    'remapped_from' in ti &&
    ti.remapped_from !== null &&
    (typeof ti.remapped_from !== 'string' || !parseGlobalId(ti.remapped_from))
  ) {
    bad(`remapped_from ${JSON.stringify(ti.remapped_from)} is neither an identifier nor null`);
  }
}

/** media_url is empty or the name of a picture. */
function checkMediaUrl(r: QuestionRecord, bad: Report): void {
  if (typeof r.media_url !== 'string') bad('media_url is not a string');
  else if (r.media_url !== '' && !/^u(\d+uz|\d+-\d+)\.webp$/.test(r.media_url))
    bad(`media_url "${r.media_url}" is not a picture name`);
}

/** What one language's question holds, for comparing the languages. */
interface LanguageTally {
  count: number;
  correctId?: number;
  skipped: boolean;
}

/**
 * One language of a question: its text, and its options (objects with distinct integer ids, a text
 * each, exactly one correct). Nothing when the language or its options are missing, only their
 * number when one of them is not an object.
 */
function checkLanguage(r: QuestionRecord, lang: ContentLanguage, bad: Report): LanguageTally | undefined {
  const c = r.content?.[lang];
  if (!c) {
    bad(`content.${lang} missing`);
    return undefined;
  }
  if (blank(c.text)) bad(`content.${lang}.text is blank`);
  else if (/[\r\n]/.test(c.text)) bad(`content.${lang}.text has a line break`);
  checkText(bad, `content.${lang}.text`, c.text);
  if (!Array.isArray(c.options) || c.options.length === 0) {
    bad(`content.${lang}.options is empty`);
    return undefined;
  }
  const tally: LanguageTally = { count: c.options.length, skipped: false };
  const malformed = c.options.map((o, i) => (o && typeof o === 'object' ? 0 : i + 1)).filter((i) => i > 0);
  for (const i of malformed) bad(`content.${lang} option ${i} is not an object`);
  if (malformed.length) return tally;
  const ids = c.options.map((o) => o.id);
  if (ids.some((x) => !Number.isInteger(x)) || new Set(ids).size !== ids.length)
    bad(`content.${lang} option ids are not distinct integers`);
  if (ids.some((x, i) => x !== i + 1)) tally.skipped = true;
  c.options.forEach((o) => {
    if (blank(o.text)) bad(`content.${lang} option ${o.id} text is blank`);
    checkText(bad, `content.${lang} option ${o.id} text`, o.text);
  });
  const correct = c.options.filter((o) => o.is_correct === true);
  if (correct.length !== 1) bad(`content.${lang} has ${correct.length} correct options, expected 1`);
  else tally.correctId = correct[0].id;
  if (c.options.some((o) => typeof o.is_correct !== 'boolean'))
    bad(`content.${lang} has an option without a boolean is_correct`);
  return tally;
}

/**
 * The languages offer as many options each, and both Uzbek scripts mark the same id correct (Russian
 * may order its options otherwise).
 */
function checkLanguagesAgree(
  langs: Partial<Record<ContentLanguage, LanguageTally>>,
  bad: Report,
): { options?: number; ruDiffers: boolean } {
  const counts = CONTENT_LANGUAGES.flatMap((l) => (langs[l] ? [langs[l].count] : []));
  if (counts.length === 3 && new Set(counts).size !== 1)
    bad(`option counts differ between languages (${counts.join('/')})`);
  const [lat, cyr, ru] = [langs.uz_lat?.correctId, langs.uz_cyr?.correctId, langs.ru?.correctId];
  if (lat !== undefined && cyr !== undefined && lat !== cyr) {
    bad(`correct option id differs between uz_lat (${lat}) and uz_cyr (${cyr})`);
  }
  return {
    options: counts.length === 3 && new Set(counts).size === 1 ? counts[0] : undefined,
    ruDiffers: ru !== undefined && lat !== undefined && ru !== lat,
  };
}

/** Every language has an explanation. */
function checkExplanations(r: QuestionRecord, bad: Report): void {
  for (const lang of CONTENT_LANGUAGES) {
    const iz = typeof r.izoh === 'object' && r.izoh ? r.izoh[lang] : undefined;
    if (blank(iz)) bad(`izoh.${lang} is blank`);
    checkText(bad, `izoh.${lang}`, iz);
  }
}

/** One question on its own: its identifiers, its picture name, each language and its explanations. */
function checkRecord(r: QuestionRecord, out: Violation[]): RecordTally {
  const id = r?.task_info?.global_id;
  const bad = (message: string) => out.push({ id: typeof id === 'string' ? id : undefined, message });
  const ti = r?.task_info;
  if (!ti || typeof id !== 'string') {
    bad('task_info.global_id missing');
    return {};
  }
  checkIdentity(ti, id, bad);
  checkMediaUrl(r, bad);
  const langs: Partial<Record<ContentLanguage, LanguageTally>> = {};
  for (const lang of CONTENT_LANGUAGES) langs[lang] = checkLanguage(r, lang, bad);
  const agreed = checkLanguagesAgree(langs, bad);
  checkExplanations(r, bad);
  return { ...agreed, skipped: CONTENT_LANGUAGES.some((l) => langs[l]?.skipped) };
}

/** The right answer's text and the wrong options' texts of one language, or nothing when malformed. */
function answers(r: QuestionRecord, lang: ContentLanguage): { right: string; wrong: Set<string> } | undefined {
  const options = r?.content?.[lang]?.options;
  if (!Array.isArray(options) || options.some((o) => !o || typeof o !== 'object' || typeof o.text !== 'string'))
    return undefined;
  const right = options.filter((o) => o.is_correct === true);
  if (right.length !== 1) return undefined;
  return {
    right: right[0].text.trim(),
    wrong: new Set(options.filter((o) => o.is_correct !== true).map((o) => o.text.trim())),
  };
}

/**
 * Questions a learner cannot answer: two records with the same question text and the same picture
 * (the same file, or pictures whose pixels are identical) whose right answers differ, or where one
 * record's right answer stands as the other's wrong option. `pixels` names each picture's pixel
 * fingerprint where it is known; without one a picture is known by its file name only.
 */
function checkContradictions(records: QuestionRecord[], out: Violation[], pixels?: Map<string, string>): void {
  const picture = (r: QuestionRecord) =>
    typeof r.media_url === 'string' && r.media_url !== '' ? (pixels?.get(r.media_url) ?? `file:${r.media_url}`) : '';
  const reported = new Set<string>();
  for (const lang of CONTENT_LANGUAGES) {
    const groups = new Map<string, QuestionRecord[]>();
    for (const r of records) {
      const text = r?.content?.[lang]?.text;
      if (typeof text !== 'string' || typeof r?.task_info?.global_id !== 'string') continue;
      const key = `${picture(r)}\n${text.trim()}`;
      groups.set(key, [...(groups.get(key) ?? []), r]);
    }
    for (const g of groups.values()) {
      for (let i = 0; i < g.length; i++) {
        for (let j = i + 1; j < g.length; j++) {
          const [a, b] = [g[i], g[j]];
          const [ia, ib] = [a.task_info.global_id, b.task_info.global_id];
          const [qa, qb] = [answers(a, lang), answers(b, lang)];
          if (!qa || !qb || qa.right === qb.right || reported.has(`${ia} ${ib}`)) continue;
          if (qb.wrong.has(qa.right) || qa.wrong.has(qb.right)) {
            const [x, y] = qb.wrong.has(qa.right) ? [ia, ib] : [ib, ia];
            out.push({
              id: x,
              message: `its right answer is a wrong option of ${y}, which asks the same question (${lang}) with the same picture`,
            });
          } else if (picture(a) !== '') {
            const same =
              a.media_url === b.media_url
                ? `the same picture ${a.media_url}`
                : `a picture with the same pixels (${a.media_url}, ${b.media_url})`;
            out.push({
              id: ia,
              message: `${ib} asks the same question (${lang}) with ${same} but has another right answer`,
            });
          } else continue;
          reported.add(`${ia} ${ib}`);
        }
      }
    }
  }
}

/** Pictures worth fingerprinting: those of records that ask the same text as another pictured record. */
export function picturesToCompare(records: QuestionRecord[]): string[] {
  const names = new Set<string>();
  for (const lang of CONTENT_LANGUAGES) {
    const byText = new Map<string, Set<string>>();
    for (const r of records) {
      const text = r?.content?.[lang]?.text;
      if (typeof text !== 'string' || typeof r?.media_url !== 'string' || r.media_url === '') continue;
      byText.set(text.trim(), (byText.get(text.trim()) ?? new Set()).add(r.media_url));
    }
    for (const set of byText.values()) if (set.size > 1) for (const n of set) names.add(n);
  }
  return [...names].sort();
}

/** What the record-by-record pass counts, for the checks over the whole bank. */
interface BankTally {
  /** Every global_id in the bank. */
  ids: Set<string>;
  perTicket: Map<number, number>;
  optionCounts: Map<number, number>;
  ruDiffers: number;
  skipped: number;
  remapped: { string: number; null: number; absent: number };
}

/** Each record on its own, and each global_id given once; counts what the later checks need. */
function checkRecords(records: QuestionRecord[], out: Violation[]): BankTally {
  const tally: BankTally = {
    ids: new Set(),
    perTicket: new Map(),
    optionCounts: new Map(),
    ruDiffers: 0,
    skipped: 0,
    remapped: { string: 0, null: 0, absent: 0 },
  };
  for (const r of records) {
    const res = checkRecord(r, out);
    const id = r?.task_info?.global_id;
    if (typeof id === 'string') {
      if (tally.ids.has(id)) out.push({ id, message: 'global_id is not unique' });
      tally.ids.add(id);
      const p = parseGlobalId(id);
      if (p) tally.perTicket.set(p.ticket, (tally.perTicket.get(p.ticket) ?? 0) + 1);
    }
    if (res.options !== undefined) tally.optionCounts.set(res.options, (tally.optionCounts.get(res.options) ?? 0) + 1);
    if (res.ruDiffers) tally.ruDiffers++;
    if (res.skipped) tally.skipped++;
    const ti = r?.task_info;
    if (ti) {
      if (!('remapped_from' in ti)) tally.remapped.absent++;
      else if (ti.remapped_from === null) tally.remapped.null++;
      else tally.remapped.string++;
    }
  }
  return tally;
}

/** The tickets and their sizes, and no question placed beyond the end of its ticket. */
function checkTickets(
  records: QuestionRecord[],
  perTicket: Map<number, number>,
  expect: Expectations,
  out: Violation[],
) {
  const tickets = [...perTicket.keys()].sort((a, b) => a - b);
  checkCount(out, 'tickets', tickets.length, expect.ticketSizes.length);
  expect.ticketSizes.forEach((n, i) => {
    const have = perTicket.get(i + 1) ?? 0;
    if (have !== n) out.push({ message: `ticket ${i + 1} has ${have} questions, expected ${n}` });
  });
  for (const t of tickets) if (t > expect.ticketSizes.length) out.push({ message: `ticket ${t} is not expected` });
  for (const r of records) {
    const p = parseGlobalId(r?.task_info?.global_id ?? '');
    if (p && p.position > (expect.ticketSizes[p.ticket - 1] ?? 0))
      out.push({ id: r.task_info.global_id, message: 'position is beyond the size of its ticket' });
  }
}

/** Counts over the whole bank: options per question, Russian order, skipped ids, remapped_from. */
function checkBankCounts(tally: BankTally, expect: Expectations, out: Violation[]): void {
  const wantOptions = new Map(Object.entries(expect.optionCounts).map(([k, v]) => [Number(k), v]));
  if (!isDeepStrictEqual(new Map([...tally.optionCounts].sort()), new Map([...wantOptions].sort()))) {
    out.push({ message: `option counts ${countsText(tally.optionCounts)}, expected ${countsText(wantOptions)}` });
  }
  checkCount(out, 'records whose Russian correct option has another id', tally.ruDiffers, expect.russianOrderDiffers);
  checkCount(out, 'records whose option ids skip a number', tally.skipped, expect.skippedIds);
  checkCount(out, 'records with remapped_from as a string', tally.remapped.string, expect.remapped.string);
  checkCount(out, 'records with remapped_from null', tally.remapped.null, expect.remapped.null);
  checkCount(out, 'records without remapped_from', tally.remapped.absent, expect.remapped.absent);
}

/** How many records show a picture, how pictures are shared, and the two ways pictures are named. */
function checkPictures(records: QuestionRecord[], expect: Expectations, out: Violation[]): void {
  const uses = new Map<string, number>();
  for (const r of records)
    if (typeof r?.media_url === 'string' && r.media_url !== '') uses.set(r.media_url, (uses.get(r.media_url) ?? 0) + 1);
  checkCount(
    out,
    'records with a picture',
    [...uses.values()].reduce((a, b) => a + b, 0),
    expect.pictured,
  );
  checkCount(out, 'distinct pictures', uses.size, expect.distinctPictures);
  checkCount(
    out,
    'pictures that serve two records',
    [...uses.values()].filter((n) => n === 2).length,
    expect.sharedPictures,
  );
  for (const [name, n] of uses) if (n > 2) out.push({ message: `picture ${name} serves ${n} records` });
  checkNumberedPictures([...uses.keys()], expect, out);
  checkTicketPictures(records, [...uses.keys()], expect, out);
}

/** Pictures named by number ("u<n>uz.webp"): how many, and each number in range without a leading zero. */
function checkNumberedPictures(names: string[], expect: Expectations, out: Violation[]): void {
  const numbered = names.filter((n) => /^u\d+uz\.webp$/.test(n));
  checkCount(out, 'numbered pictures', numbered.length, expect.numberedPictures);
  for (const n of numbered) {
    const v = Number(n.slice(1, -7));
    if (v < 1 || v > expect.maxPictureNumber || n.startsWith('u0'))
      out.push({ message: `picture ${n} has a number outside 1..${expect.maxPictureNumber}` });
  }
}

/** Pictures named by ticket and position ("u<ticket>-<position>.webp"): how many, and only in the expected tickets. */
function checkTicketPictures(records: QuestionRecord[], names: string[], expect: Expectations, out: Violation[]) {
  const byTicket = names.filter((n) => /^u\d+-\d+\.webp$/.test(n));
  checkCount(out, 'pictures named by ticket and position', byTicket.length, expect.ticketPictures.count);
  const [lo, hi] = expect.ticketPictures.tickets;
  for (const r of records) {
    const m = /^u(\d+)-\d+\.webp$/.exec(r?.media_url ?? '');
    if (m && (Number(m[1]) < lo || Number(m[1]) > hi))
      out.push({ id: r.task_info.global_id, message: `picture ${r.media_url} names a ticket outside ${lo}..${hi}` });
  }
}

/**
 * The topics: each expected one present with its size, listing known questions once; every question
 * in one topic or two, never more.
 */
function checkTopics(topics: MasterBank['topics'], ids: Set<string>, expect: Expectations, out: Violation[]): void {
  const membership = new Map<string, number>();
  let topicTotal = 0;
  for (const [tid, size] of Object.entries(expect.topicSizes)) {
    const listed = topics[tid];
    if (!Array.isArray(listed)) {
      out.push({ message: `topic ${tid} is missing` });
      continue;
    }
    topicTotal += listed.length;
    if (listed.length !== size) out.push({ message: `topic ${tid} has ${listed.length} questions, expected ${size}` });
    if (new Set(listed).size !== listed.length) out.push({ message: `topic ${tid} lists a question twice` });
    for (const gid of new Set(listed)) {
      if (!ids.has(gid)) out.push({ id: gid, message: `topic ${tid} names a question that is not in the bank` });
      membership.set(gid, (membership.get(gid) ?? 0) + 1);
    }
  }
  for (const tid of Object.keys(topics))
    if (!(tid in expect.topicSizes)) out.push({ message: `topic ${tid} is not expected` });
  checkCount(
    out,
    'topic memberships',
    topicTotal,
    Object.values(expect.topicSizes).reduce((a, b) => a + b, 0),
  );
  for (const id of ids) if (!membership.has(id)) out.push({ id, message: 'question stands in no topic' });
  checkCount(
    out,
    'questions in two topics',
    [...membership.values()].filter((n) => n === 2).length,
    expect.topicsTwice,
  );
  for (const [id, n] of membership) if (n > 2) out.push({ id, message: `question stands in ${n} topics` });
}

/**
 * The difficult-question statistics: the expected number of groups of the expected size, each
 * numbered in turn with its total, listing known questions, none twice.
 */
function checkDifficult(d: MasterBank['difficult'], ids: Set<string>, expect: Expectations, out: Violation[]): void {
  const groups = d?.guruhlar;
  if (!d || !Array.isArray(groups)) {
    out.push({ message: 'difficult-question statistics are missing' });
    return;
  }
  checkCount(out, 'difficult groups (guruhSoni)', d.guruhSoni, expect.difficult.jami.length);
  checkCount(out, 'difficult group size (guruhHajmi)', d.guruhHajmi, expect.difficult.size);
  checkCount(out, 'difficult groups', groups.length, expect.difficult.jami.length);
  const all = new Set<string>();
  groups.forEach((g, i) => {
    const size = expect.difficult.size;
    if (g.n !== i + 1 || g.dan !== i * size + 1 || g.gacha !== (i + 1) * size)
      out.push({ message: `difficult group ${i + 1} has n/dan/gacha ${g.n}/${g.dan}/${g.gacha}` });
    if (g.jami !== expect.difficult.jami[i])
      out.push({ message: `difficult group ${i + 1} jami ${g.jami}, expected ${expect.difficult.jami[i]}` });
    if (!Array.isArray(g.ids) || g.ids.length !== size)
      out.push({ message: `difficult group ${i + 1} has ${g.ids?.length ?? 0} ids, expected ${size}` });
    for (const id of g.ids ?? []) {
      if (all.has(id)) out.push({ id, message: 'difficult question listed twice' });
      all.add(id);
      if (!ids.has(id)) out.push({ id, message: `difficult group ${i + 1} names a question that is not in the bank` });
    }
  });
}

export function validateBank(
  bank: MasterBank,
  expect: Expectations = BANK_EXPECTATIONS,
  pixels?: Map<string, string>,
): Violation[] {
  if (!bank || !Array.isArray(bank.records)) return [{ message: 'the master bank has no records list' }];
  const out: Violation[] = [];
  const records = bank.records;
  checkCount(
    out,
    'records',
    records.length,
    expect.ticketSizes.reduce((a, b) => a + b, 0),
  );
  const tally = checkRecords(records, out);
  checkContradictions(records, out, pixels);
  checkTickets(records, tally.perTicket, expect, out);
  checkBankCounts(tally, expect, out);
  checkPictures(records, expect, out);
  checkTopics(bank.topics ?? {}, tally.ids, expect, out);
  checkDifficult(bank.difficult, tally.ids, expect, out);
  return out;
}

function readJson(path: string): unknown {
  return JSON.parse(readFileSync(path, 'utf8'));
}

/** One built JSON file holds exactly `want`; where a list differs, the first record that does is named. */
function checkDeliveredFile(dir: string, file: string, want: unknown, out: Violation[]): void {
  const path = join(dir, file);
  if (!existsSync(path)) {
    out.push({ message: `${file} is missing` });
    return;
  }
  let have: unknown;
  try {
    have = readJson(path);
  } catch (e) {
    out.push({ message: `${file} is not valid JSON: ${(e as Error).message}` });
    return;
  }
  if (isDeepStrictEqual(have, want)) return;
  if (Array.isArray(have) && Array.isArray(want)) {
    if (have.length !== want.length) {
      out.push({ message: `${file} holds ${have.length} records, expected ${want.length}` });
      return;
    }
    const i = have.findIndex((h, k) => !isDeepStrictEqual(h, want[k]));
    out.push({
      id: (want[i] as QuestionRecord)?.task_info?.global_id,
      message: `${file} record ${i + 1} differs from the bank`,
    });
    return;
  }
  out.push({ message: `${file} differs from the bank` });
}

/** Every question file the build writes: all languages, each language, each ticket, each topic, the statistics. */
function checkDeliveredFiles(bank: MasterBank, records: QuestionRecord[], dir: string, out: Violation[]): void {
  const compare = (file: string, want: unknown) => checkDeliveredFile(dir, file, want, out);
  const byId = new Map(records.map((r) => [r.task_info.global_id, r]));
  compare('barcha.json', records);
  for (const lang of CONTENT_LANGUAGES)
    compare(
      SINGLE_LANGUAGE_FILES[lang],
      records.map((r) => singleLanguage(r, lang)),
    );
  for (const t of new Set(records.map((r) => r.task_info.ticket_num))) {
    compare(
      `data/variants/v${t}.json`,
      records.filter((r) => r.task_info.ticket_num === t),
    );
  }
  for (const id of Object.keys(bank.topics ?? {})) compare(`mavzuli2/${topicFile(id)}`, topicRecords(bank, byId, id));
  compare(`mavzuli2/${EMPTY_TOPIC_FILE}`, []);
  compare('data/qiyin-savollar.json', bank.difficult);
}

/** The built picture folder: each named picture present, each file named by a question and a WebP picture. */
function checkDeliveredPictures(records: QuestionRecord[], dir: string, out: Violation[]): void {
  const named = new Set(records.map((r) => r.media_url).filter((m) => typeof m === 'string' && m !== ''));
  const imagesDir = join(dir, 'images');
  const present = new Set(existsSync(imagesDir) ? readdirSync(imagesDir) : []);
  for (const r of records) {
    if (r.media_url && !present.has(r.media_url))
      out.push({ id: r.task_info.global_id, message: `picture ${r.media_url} is missing` });
  }
  for (const name of present) {
    if (!named.has(name)) out.push({ message: `images/${name} is named by no question` });
    else if (!webpSize(readFileSync(join(imagesDir, name))))
      out.push({ message: `images/${name} is not a WebP picture` });
  }
}

/** Checks the files built from the bank: every file present and equal to what the bank says. */
export function validateDelivered(bank: MasterBank, dir: string): Violation[] {
  const out: Violation[] = [];
  const records = [...bank.records].sort(compareRecords);
  checkDeliveredFiles(bank, records, dir, out);
  checkDeliveredPictures(records, dir, out);
  return out;
}

/** Every picture the records name must be in the bank's picture folder. */
export function checkPictureFiles(records: QuestionRecord[], imagesDir: string): Violation[] {
  const present = new Set(existsSync(imagesDir) ? readdirSync(imagesDir) : []);
  return records
    .filter((r) => typeof r?.media_url === 'string' && r.media_url !== '' && !present.has(r.media_url))
    .map((r) => ({ id: r.task_info?.global_id, message: `picture ${r.media_url} is missing from ${imagesDir}` }));
}

export function formatViolation(v: Violation): string {
  return v.id ? `${v.id}: ${v.message}` : v.message;
}

if (process.argv[1]?.endsWith('validate.ts')) {
  const bankPath = arg('bank');
  if (!bankPath) {
    console.error('usage: validate.ts --bank <master.json> [--dir <content-dir>] [--images <picture-dir>]');
    process.exit(2);
  }
  const bank = readJson(bankPath) as MasterBank;
  const dir = arg('dir');
  const images = arg('images') ?? (dir ? join(dir, 'images') : undefined);
  const compare =
    images && Array.isArray(bank?.records)
      ? picturesToCompare(bank.records).filter((n) => !n.includes('/') && existsSync(join(images, n)))
      : [];
  pictureHashes(compare.map((n) => join(images!, n))).then((hashes) => {
    const pixels = new Map(compare.map((n, i): [string, string] => [n, hashes[i][1]]).filter(([, h]) => h));
    const violations = [
      ...validateBank(bank, BANK_EXPECTATIONS, pixels),
      ...(arg('images') && Array.isArray(bank?.records) ? checkPictureFiles(bank.records, arg('images')!) : []),
      ...(dir ? validateDelivered(bank, dir) : []),
    ];
    for (const v of violations) console.error(formatViolation(v));
    if (violations.length) {
      console.error(`${violations.length} problem(s) in ${bankPath}`);
      process.exit(1);
    }
    console.log(
      `${bankPath}: ${bank.records.length} questions, every check passed${dir ? ` (files in ${dir} too)` : ''}`,
    );
  });
}
