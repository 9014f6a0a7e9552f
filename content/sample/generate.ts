// Builds the sample master bank and its pictures from the program's own facts (road signs,
// figures to memorise, driving-ground penalties). Seeded: the same bytes on every run.
//   npx tsx content/sample/generate.ts <out-dir>   writes <out-dir>/bank.json and <out-dir>/images/
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Rng } from '../lib/rng';
import { toCyrillic } from '../lib/translit';
import { renderAll, type Canvas, type PictureJob } from '../lib/draw';
import type { DifficultQuestionStats, MasterBank, QuestionRecord } from '../lib/bank';
import { TOPIC_IDS } from '../lib/bank';
import { categoryNotes, figures, penalties, signCategories, signs, type FigureFact, type PenaltyFact } from './facts';
import type { QuestionLangText } from '../../web/bank/types';
import { factCard, signByRoad, signCard } from './pictures';
import type { Sign } from '../lib/signs';

const SEED = 20260906;

/** Counts the delivered bank is known by; the sample meets each of them exactly. */
export const SAMPLE_COUNTS = {
  records: 1275,
  options: { 2: 196, 3: 653, 4: 298, 5: 128 } as Record<number, number>,
  russianOrderDiffers: 266,
  remapped: { string: 1249, null: 16, absent: 10 },
  pictured: 754,
  numberedPictures: 715,
  ticketPictures: 35,
  sharedPictures: 4,
  height720: 613,
};

export const TOPIC_SIZES: Record<string, number> = {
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
};

export const DIFFICULT_GROUPS = [
  { ort: 31, max: 62, min: 26, jami: 1570 },
  { ort: 23, max: 26, min: 21, jami: 1163 },
  { ort: 20, max: 21, min: 19, jami: 1002 },
  { ort: 18, max: 19, min: 17, jami: 910 },
  { ort: 17, max: 17, min: 16, jami: 831 },
];

const rng = new Rng(SEED);

// ---------------------------------------------------------------- texts

/** A template written in Latin Uzbek and Russian; the Cyrillic form is transliterated from the Latin. */
function tpl(lat: string, ru: string): QuestionLangText {
  return { oz: lat, uz: toCyrillic(lat), ru };
}
type Lang = keyof QuestionLangText;
const LANGS: Lang[] = ['oz', 'uz', 'ru'];

function fill(t: QuestionLangText, ...args: (QuestionLangText | string | number)[]): QuestionLangText {
  const out = {} as QuestionLangText;
  for (const l of LANGS)
    out[l] = t[l].replace(/\{(\d)\}/g, (_m, i) => {
      const a = args[Number(i)];
      return typeof a === 'object' ? a[l] : String(a);
    });
  return out;
}
const same = (s: string): QuestionLangText => ({ oz: s, uz: s, ru: s });
const join2 = (a: QuestionLangText, b: QuestionLangText, sep = '\n'): QuestionLangText => ({
  oz: a.oz + sep + b.oz,
  uz: a.uz + sep + b.uz,
  ru: a.ru + sep + b.ru,
});
const lowerFirst = (t: QuestionLangText): QuestionLangText => ({
  oz: t.oz[0].toLowerCase() + t.oz.slice(1),
  uz: t.uz[0].toLowerCase() + t.uz.slice(1),
  ru: t.ru[0].toLowerCase() + t.ru.slice(1),
});

const T = {
  signName: tpl("Rasmdagi yo'l belgisi qanday nomlanadi?", 'Как называется дорожный знак на рисунке?'),
  signGroup: tpl("Rasmdagi yo'l belgisi qaysi guruhga kiradi?", 'К какой группе относится дорожный знак на рисунке?'),
  signNumber: tpl(
    '“{0}” belgisi qoidalarda qaysi raqam bilan berilgan?',
    'Под каким номером в Правилах приведён знак «{0}»?',
  ),
  numberName: tpl(
    "Qoidalarda {0} raqami bilan berilgan yo'l belgisi qanday nomlanadi?",
    'Как называется дорожный знак, приведённый в Правилах под номером {0}?',
  ),
  signFact: tpl('{0} “{1}” belgisi “{2}” guruhiga kiradi.', 'Знак {0} «{1}» относится к группе «{2}».'),
  signFactNoNumber: tpl('“{0}” belgisi “{1}” guruhiga kiradi.', 'Знак «{0}» относится к группе «{1}».'),
  figureValue: tpl("{0}: {1} — {2}. Qaysi qiymat to'g'ri?", '{0}: {1} — {2}. Какое значение верно?'),
  figureCase: tpl("{0}: qaysi holat uchun {1} {2} qiymati to'g'ri?", '{0}: для какого случая верно значение {1} {2}?'),
  figureCheck: tpl("{0}: {1} — {2} uchun {3} {4}. Bu to'g'rimi?", '{0}: {1} — {2}: {3} {4}. Это верно?'),
  figureFact: tpl('{0}. {1} — {2}: {3} {4}.', '{0}. {1} — {2}: {3} {4}.'),
  penaltyPoints: tpl(
    'Avtodromdagi amaliy imtihonda quyidagi xatolik uchun necha jarima ball beriladi: {0}?',
    'Сколько штрафных баллов начисляется на экзамене на автодроме за следующую ошибку: {0}?',
  ),
  penaltyLevel: tpl(
    'Avtodromdagi amaliy imtihonda quyidagi xatolik qaysi turga kiradi: {0}?',
    'К какому виду относится ошибка на экзамене на автодроме: {0}?',
  ),
  penaltyCheck: tpl(
    "Avtodromdagi amaliy imtihonda {1} jarima ball beriladigan xatolik: {0}. Bu to'g'rimi?",
    'На экзамене на автодроме {1} штрафных баллов начисляется за ошибку: {0}. Это верно?',
  ),
  penaltyFact: tpl('{0} — {1}, {2} jarima ball{3}.', '{0} — {1}, {2} штрафных баллов{3}.'),
  pointsOption: tpl('{0} ball', '{0} баллов'),
  yes: tpl("Ha, to'g'ri", 'Да, верно'),
  no: tpl("Yo'q, noto'g'ri", 'Нет, неверно'),
  practical: tpl(
    "Amaliy imtihonda jarima ballar yig'indisi belgilangan chegaradan oshsa, imtihon topshirilmagan hisoblanadi.",
    'Если сумма штрафных баллов на практическом экзамене превышает установленный предел, экзамен считается не сданным.',
  ),
};

const catTitle = (i: number): QuestionLangText => ({
  oz: signCategories[i].title,
  uz: signCategories[i].titleCyr,
  ru: signCategories[i].titleRu,
});
const signName = (s: Sign): QuestionLangText => ({ oz: s.name, uz: s.nameCyr, ru: s.nameRu });

function signExplanation(s: Sign): QuestionLangText {
  const fact = s.number
    ? fill(T.signFact, s.number, signName(s), catTitle(s.category))
    : fill(T.signFactNoNumber, signName(s), catTitle(s.category));
  return join2(fact, categoryNotes[s.category]);
}

function figureOption(f: FigureFact, value = f.value): QuestionLangText {
  return fill(tpl('{0} {1}', '{0} {1}'), value, f.unit);
}

function figureExplanation(f: FigureFact): QuestionLangText {
  return join2(fill(T.figureFact, f.topic, f.heading, f.label, f.value, f.unit), f.subtitle);
}

function pointsOption(points: number, note?: QuestionLangText): QuestionLangText {
  const o = fill(T.pointsOption, points);
  return note ? join2(o, fill(tpl('({0})', '({0})'), note), ' ') : o;
}

function penaltyExplanation(p: PenaltyFact): QuestionLangText {
  const note = p.note ? join2(same(''), p.note, ', ') : same('');
  return join2(fill(T.penaltyFact, p.text, lowerFirst(p.levelTitle), p.points, note), T.practical);
}

// ---------------------------------------------------------------- candidates

interface Built {
  text: QuestionLangText;
  correct: QuestionLangText;
  distractors: QuestionLangText[];
  izoh: QuestionLangText;
}

interface Candidate {
  key: string;
  kind: string;
  maxOptions: number;
  fixedOptions?: number;
  /** Picture drawing, when the question shows one. */
  picture?: () => Canvas;
  /** Key of the fact the picture shows; questions on one fact may share it. */
  pictureKey?: string;
  topics: string[];
  build: (options: number) => Built;
}

function distinct(pool: QuestionLangText[], exclude: QuestionLangText[]): QuestionLangText[] {
  const seen = new Set(exclude.flatMap((t) => [t.oz, t.uz, t.ru]));
  const out: QuestionLangText[] = [];
  for (const t of pool) {
    if (seen.has(t.oz) || seen.has(t.uz) || seen.has(t.ru)) continue;
    seen.add(t.oz);
    seen.add(t.uz);
    seen.add(t.ru);
    out.push(t);
  }
  return out;
}

/** Other signs for distractors: the same group first, nearest numbers first. */
function signNeighbours(s: Sign): Sign[] {
  const sameCat = signs.filter((o) => o !== s && o.category === s.category);
  const idx = signs.indexOf(s);
  sameCat.sort((a, b) => Math.abs(signs.indexOf(a) - idx) - Math.abs(signs.indexOf(b) - idx));
  return [...sameCat, ...signs.filter((o) => o.category !== s.category)];
}

function signTopics(s: Sign): string[] {
  const n = s.number;
  const t: string[] = [];
  if (/^1\.[1-5](\.|$)/.test(n) || n === '2.5') t.push('22');
  if (/^3\.2[0-3]$/.test(n)) t.push('17');
  if (['3.24', '3.25', '4.6', '4.7', '5.20', '5.42', '5.43'].includes(n)) t.push('16');
  if (/^3\.(2[7-9]|30)$/.test(n) || /^7\.6\./.test(n)) t.push('18', '19');
  if (['1.22', '5.18.1', '5.18.2', '5.21', '5.22', '5.44', '5.45'].includes(n)) t.push('21');
  if (['1.6', '1.7', '1.8', '4.3'].includes(n)) t.push('20', '34');
  if (/^2\./.test(n)) t.push('33', '20');
  if (/^5\.(9|10|14|15)/.test(n)) t.push('23');
  t.push(['3', '4', '5', '6', '7', '8', '8'][s.category]);
  return t;
}

const FIGURE_TOPICS: Record<string, string[]> = {
  tezlik: ['16'],
  reaktsiya: ['28', '29'],
  toxtash: ['18', '19'],
  'avariya-belgisi': ['13'],
  gabarit: ['26', '27'],
  yuk: ['26'],
  shatak: ['24'],
  shina: ['27', '28'],
  'rul-tormoz': ['27', '28'],
};

const candidates: Candidate[] = [];

for (const s of signs) {
  const name = signName(s);
  const others = signNeighbours(s);
  candidates.push({
    key: `sign-name:${s.file}`,
    kind: 'sign-name',
    maxOptions: 5,
    picture: () => signCard(s),
    pictureKey: `card:${s.file}`,
    topics: signTopics(s),
    build: (k) => ({
      text: T.signName,
      correct: name,
      distractors: distinct(others.map(signName), [name]).slice(0, k - 1),
      izoh: signExplanation(s),
    }),
  });
  candidates.push({
    key: `sign-group:${s.file}`,
    kind: 'sign-group',
    maxOptions: 5,
    picture: () => signByRoad(s),
    pictureKey: `road:${s.file}`,
    topics: signTopics(s),
    build: (k) => {
      const others = rng.shuffle(signCategories.map((_, i) => i).filter((i) => i !== s.category)).map(catTitle);
      return {
        text: T.signGroup,
        correct: catTitle(s.category),
        distractors: others.slice(0, k - 1),
        izoh: signExplanation(s),
      };
    },
  });
  if (!s.number) continue;
  const numbered = others.filter((o) => o.number);
  candidates.push({
    key: `sign-number:${s.file}`,
    kind: 'sign-number',
    maxOptions: 5,
    topics: signTopics(s),
    build: (k) => ({
      text: fill(T.signNumber, name),
      correct: same(s.number),
      // A sign that shares the name (1.18 and 7.12) must not stand as a wrong number.
      distractors: distinct(
        numbered.filter((o) => o.name !== s.name && o.nameRu !== s.nameRu).map((o) => same(o.number)),
        [same(s.number)],
      ).slice(0, k - 1),
      izoh: signExplanation(s),
    }),
  });
  candidates.push({
    key: `number-name:${s.file}`,
    kind: 'number-name',
    maxOptions: 5,
    topics: signTopics(s),
    build: (k) => ({
      text: fill(T.numberName, s.number),
      correct: name,
      distractors: distinct(numbered.map(signName), [name]).slice(0, k - 1),
      izoh: signExplanation(s),
    }),
  });
}

function figureValues(f: FigureFact): string[] {
  // Same-unit values from the tables, then near values, so every distractor is a plausible figure.
  const pool = figures.filter((o) => o.unit.oz === f.unit.oz && o.value !== f.value).map((o) => o.value);
  const v = Number(f.value.split('–')[0]);
  const near = Number.isFinite(v)
    ? [v * 2, v / 2, v + (v >= 10 ? 10 : 1), v * 1.5].map((x) => String(Math.round(x * 100) / 100))
    : [];
  return [...new Set([...pool, ...near])].filter((x) => x !== f.value && x !== '0');
}

figures.forEach((f, i) => {
  const values = figureValues(f);
  const topics = FIGURE_TOPICS[f.topicId];
  candidates.push({
    key: `figure-value:${i}`,
    kind: 'figure-value',
    maxOptions: Math.min(5, values.length + 1),
    picture: () => factCard(f.accent, f.topic.oz, [f.heading.oz, f.label.oz], `? ${f.unit.oz}`),
    pictureKey: `figure-value:${i}`,
    topics,
    build: (k) => ({
      text: fill(T.figureValue, f.topic, f.heading, f.label),
      correct: figureOption(f),
      distractors: rng
        .shuffle(values.slice(0, 6))
        .slice(0, k - 1)
        .map((v) => figureOption(f, v)),
      izoh: figureExplanation(f),
    }),
  });
  const rivals = figures.filter((o) => o.topicId === f.topicId && o.value !== f.value);
  const caseText = (o: FigureFact) => fill(tpl('{0} — {1}', '{0} — {1}'), o.heading, o.label);
  candidates.push({
    key: `figure-case:${i}`,
    kind: 'figure-case',
    maxOptions: Math.min(5, distinct(rivals.map(caseText), [caseText(f)]).length + 1),
    picture: () => factCard(f.accent, f.topic.oz, ['Qaysi holat uchun?'], `${f.value} ${f.unit.oz}`),
    pictureKey: `figure-case:${i}`,
    topics,
    build: (k) => ({
      text: fill(T.figureCase, f.topic, f.value, f.unit),
      correct: caseText(f),
      distractors: distinct(rng.shuffle(rivals.slice()).map(caseText), [caseText(f)]).slice(0, k - 1),
      izoh: figureExplanation(f),
    }),
  });
  const stateTrue = i % 2 === 0;
  const shown = stateTrue ? f.value : values[0];
  candidates.push({
    key: `figure-check:${i}`,
    kind: 'figure-check',
    maxOptions: 2,
    fixedOptions: 2,
    picture: () => factCard(f.accent, f.topic.oz, [f.heading.oz, f.label.oz], `${shown} ${f.unit.oz}`),
    pictureKey: `figure-check:${i}`,
    topics,
    build: () => ({
      text: fill(T.figureCheck, f.topic, f.heading, f.label, shown, f.unit),
      correct: stateTrue ? T.yes : T.no,
      distractors: [stateTrue ? T.no : T.yes],
      izoh: figureExplanation(f),
    }),
  });
});

const POINTS = [5, 10, 15, 20, 25, 50, 100];
const penaltyLevelTitles: QuestionLangText[] = [...new Map(penalties.map((p) => [p.level, p.levelTitle])).values()];
for (const p of penalties) {
  const topics = ['35a', '25', '29', '30'];
  candidates.push({
    key: `penalty-points:${p.no}`,
    kind: 'penalty-points',
    maxOptions: 5,
    picture: () => factCard('amber', 'Avtodrom: jarima ballari', [p.text.oz], '? ball'),
    pictureKey: `penalty-points:${p.no}`,
    topics,
    build: (k) => ({
      text: fill(T.penaltyPoints, p.text),
      correct: pointsOption(p.points, p.note),
      distractors: rng
        .shuffle(POINTS.filter((x) => x !== p.points))
        .slice(0, k - 1)
        .map((x) => pointsOption(x, p.note)),
      izoh: penaltyExplanation(p),
    }),
  });
  const levels = penaltyLevelTitles.filter((t) => t.oz !== p.levelTitle.oz);
  candidates.push({
    key: `penalty-level:${p.no}`,
    kind: 'penalty-level',
    maxOptions: 3,
    topics,
    build: (k) => ({
      text: fill(T.penaltyLevel, p.text),
      correct: p.levelTitle,
      distractors: rng.shuffle(levels.slice()).slice(0, k - 1),
      izoh: penaltyExplanation(p),
    }),
  });
  const stateTrue = p.no % 2 === 1;
  const shown = stateTrue ? p.points : POINTS.filter((x) => x !== p.points)[p.no % 6];
  candidates.push({
    key: `penalty-check:${p.no}`,
    kind: 'penalty-check',
    maxOptions: 2,
    fixedOptions: 2,
    picture: () => factCard('rose', 'Avtodrom: jarima ballari', [p.text.oz], `${shown} ball`),
    pictureKey: `penalty-check:${p.no}`,
    topics,
    build: () => ({
      text: fill(T.penaltyCheck, p.text, shown),
      correct: stateTrue ? T.yes : T.no,
      distractors: [stateTrue ? T.no : T.yes],
      izoh: penaltyExplanation(p),
    }),
  });
}

// ---------------------------------------------------------------- selection and option counts

function select(): Candidate[] {
  const pictured = candidates.filter((c) => c.picture);
  const plain = candidates.filter((c) => !c.picture);
  const dropPictured = pictured.length - SAMPLE_COUNTS.pictured;
  const dropPlain = plain.length - (SAMPLE_COUNTS.records - SAMPLE_COUNTS.pictured);
  if (dropPictured < 0 || dropPlain < 0) throw new Error('not enough facts for the sample bank');
  // Drop road-side group questions and number questions first: the other forms teach more.
  const drop = new Set<Candidate>([
    ...rng.shuffle(pictured.filter((c) => c.kind === 'sign-group')).slice(0, dropPictured),
    ...rng.shuffle(plain.filter((c) => c.kind === 'sign-number')).slice(0, dropPlain),
  ]);
  return candidates.filter((c) => !drop.has(c));
}

function assignOptionCounts(chosen: Candidate[]): Map<Candidate, number> {
  const counts = new Map<Candidate, number>();
  const need = { ...SAMPLE_COUNTS.options };
  for (const c of chosen)
    if (c.fixedOptions) {
      counts.set(c, c.fixedOptions);
      need[c.fixedOptions]--;
    }
  const flexible = rng.shuffle(chosen.filter((c) => !c.fixedOptions));
  flexible.sort((a, b) => a.maxOptions - b.maxOptions);
  const wanted: number[] = [];
  for (const k of [2, 3, 4, 5]) for (let i = 0; i < need[k]; i++) wanted.push(k);
  if (wanted.length !== flexible.length) throw new Error('option counts do not add up');
  // Smallest maxima take the smallest counts; the shuffle before the (stable) sort mixes kinds among equals.
  flexible.forEach((c, i) => {
    if (wanted[i] > c.maxOptions) throw new Error(`${c.key} cannot have ${wanted[i]} options`);
    counts.set(c, wanted[i]);
  });
  return counts;
}

// ---------------------------------------------------------------- main

interface Draft {
  cand: Candidate;
  options: number;
  built: Built;
  /** Position of the correct answer in the Uzbek lists (0-based). */
  correctAt: number;
  ruRotate: number;
  skipId: boolean;
  picture?: { key: string; name?: string; size?: [number, number] };
}

function main(outDir: string): void {
  const chosen = select();
  const counts = assignOptionCounts(chosen);
  let drafts: Draft[] = chosen.map((cand) => {
    const options = counts.get(cand)!;
    const built = cand.build(options);
    if (built.distractors.length !== options - 1)
      throw new Error(`${cand.key}: ${built.distractors.length + 1} options, wanted ${options}`);
    return { cand, options, built, correctAt: rng.int(options), ruRotate: 0, skipId: false };
  });
  drafts = rng.shuffle(drafts);

  // Tickets: 63 of 20 and one of 15, in this order. The last three tickets hold exactly 35 pictured
  // questions, named by ticket and position; t_63_q_4 is one of them.
  const tailStart = 61 * 20;
  const isPic = (d: Draft) => !!d.cand.picture;
  const tailPics = () => drafts.slice(tailStart).filter(isPic).length;
  for (let i = 0; tailPics() !== SAMPLE_COUNTS.ticketPictures; i++) {
    const want = tailPics() < SAMPLE_COUNTS.ticketPictures;
    const t = drafts.findIndex((d, j) => j >= tailStart && isPic(d) !== want);
    const h = drafts.findIndex((d, j) => j < tailStart && isPic(d) === want);
    [drafts[t], drafts[h]] = [drafts[h], drafts[t]];
  }
  const q63_4 = 62 * 20 + 3;
  if (!isPic(drafts[q63_4])) {
    const j = drafts.findIndex((d, k) => k >= tailStart && k !== q63_4 && isPic(d));
    [drafts[q63_4], drafts[j]] = [drafts[j], drafts[q63_4]];
  }

  // Four pictures serve two questions each: the road-side group question reuses the sign card.
  const head = drafts.slice(0, tailStart);
  const sharers = head.filter(
    (d) =>
      d.cand.kind === 'sign-group' && head.some((o) => o.cand.key === d.cand.key.replace('sign-group', 'sign-name')),
  );
  const shared = rng.shuffle(sharers).slice(0, SAMPLE_COUNTS.sharedPictures);
  for (const d of drafts) if (d.cand.picture) d.picture = { key: d.cand.pictureKey! };
  for (const d of shared) d.picture = { key: `card:${d.cand.key.slice('sign-group:'.length)}` };

  // Russian order differs in 266 questions; one question's ids skip a number.
  const multi = rng.shuffle(drafts.filter((d) => d.options >= 2));
  const skip = multi.find((d) => d.options === 4)!;
  skip.skipId = true;
  for (const d of multi.filter((d) => d !== skip).slice(0, SAMPLE_COUNTS.russianOrderDiffers))
    d.ruRotate = 1 + rng.int(d.options - 1);

  // Picture names: numbered in bank order for tickets 1..61, by ticket and position in 62..64.
  const fixedNumbers = [1, 8, 36, 1000, 1002, 2001];
  const pool = rng.shuffle(Array.from({ length: 2001 }, (_, i) => i + 1).filter((n) => !fixedNumbers.includes(n)));
  const numbers = [...fixedNumbers, ...pool.slice(0, SAMPLE_COUNTS.numberedPictures - fixedNumbers.length)].sort(
    (a, b) => a - b,
  );
  const names = new Map<string, string>();
  let nextNumber = 0;
  drafts.forEach((d, i) => {
    if (!d.picture) return;
    const ticket = Math.floor(i / 20) + 1;
    const position = (i % 20) + 1;
    if (i >= tailStart) {
      // The last pictured question of ticket 64 keeps the name its picture had under the earlier numbering.
      const lastOf64 = ticket === 64 && !drafts.slice(i + 1).some(isPic);
      d.picture.name = lastOf64 ? 'u64-16.webp' : `u${ticket}-${position}.webp`;
    } else if (names.has(d.picture.key)) {
      d.picture.name = names.get(d.picture.key);
    } else {
      d.picture.name = `u${numbers[nextNumber++]}uz.webp`;
      names.set(d.picture.key, d.picture.name);
    }
  });
  if (nextNumber !== SAMPLE_COUNTS.numberedPictures) throw new Error(`numbered pictures: ${nextNumber}`);

  // Sizes: the telling ones fixed, 613 table entries 720 high (two root pictures are in the table too).
  const sizes = new Map<string, [number, number]>();
  const fixed: Record<string, [number, number]> = {
    'u1uz.webp': [1183, 720],
    'u8uz.webp': [1280, 400],
    'u36uz.webp': [624, 720],
    'u1000uz.webp': [1088, 614],
    'u1002uz.webp': [1360, 768],
    'u2001uz.webp': [1248, 832],
    'u63-4.webp': [1280, 719],
    'u64-16.webp': [1280, 720],
  };
  const allNames = [...new Set(drafts.filter((d) => d.picture).map((d) => d.picture!.name!))].sort();
  const free = rng.shuffle(allNames.filter((n) => !fixed[n]));
  const wide = free.splice(0, 9);
  for (const n of wide) sizes.set(n, [1360, 768]);
  const alreadyNot720 = Object.values(fixed).filter(([, h]) => h !== 720).length + wide.length + 2; // + root pictures
  const tableEntries = allNames.length + 2;
  const others = free.splice(0, tableEntries - SAMPLE_COUNTS.height720 - alreadyNot720);
  for (const n of others)
    sizes.set(n, [rng.pick([1280, 1200, 1120, 1024]), rng.pick([600, 640, 660, 680, 700, 760, 800])]);
  for (const n of free) sizes.set(n, [rng.pick([1280, 1280, 1280, 1183, 1152, 1088, 1024, 960]), 720]);
  for (const [n, s] of Object.entries(fixed)) sizes.set(n, s);

  // Records.
  const remapped: (string | null | undefined)[] = [];
  const earlier = rng.shuffle(
    Array.from({ length: 66 * 20 }, (_, i) => `t_${Math.floor(i / 20) + 1}_q_${(i % 20) + 1}`),
  );
  for (let i = 0; i < SAMPLE_COUNTS.remapped.string; i++) remapped.push(earlier[i]);
  for (let i = 0; i < SAMPLE_COUNTS.remapped.null; i++) remapped.push(null);
  for (let i = 0; i < SAMPLE_COUNTS.remapped.absent; i++) remapped.push(undefined);
  rng.shuffle(remapped);

  const records: QuestionRecord[] = drafts.map((d, i) => {
    const ticket = Math.floor(i / 20) + 1;
    const position = (i % 20) + 1;
    const id = `t_${ticket}_q_${position}`;
    const uzList: QuestionLangText[] = d.built.distractors.slice();
    uzList.splice(d.correctAt, 0, d.built.correct);
    const ids = d.skipId ? [1, 2, 4, 5] : uzList.map((_, k) => k + 1);
    const ruList = uzList.slice(d.ruRotate).concat(uzList.slice(0, d.ruRotate));
    const list = (l: Lang, src: QuestionLangText[]) =>
      src.map((t, k) => ({ id: ids[k], text: t[l], is_correct: t === d.built.correct }));
    const task_info: QuestionRecord['task_info'] = {
      global_id: id,
      global_id2: id,
      ticket_num: ticket,
      order: position,
    };
    if (remapped[i] !== undefined) task_info.remapped_from = remapped[i];
    return {
      task_info,
      media_url: d.picture?.name ?? '',
      content: {
        uz_lat: { text: d.built.text.oz, options: list('oz', uzList) },
        uz_cyr: { text: d.built.text.uz, options: list('uz', uzList) },
        ru: { text: d.built.text.ru, options: list('ru', ruList) },
      },
      izoh: { uz_lat: d.built.izoh.oz, uz_cyr: d.built.izoh.uz, ru: d.built.izoh.ru },
    };
  });

  const topics = assignTopics(drafts, records);
  const difficult = difficultStats(records);
  const bank: MasterBank = { records, topics, difficult };

  // Pictures: one job per distinct name.
  const imagesDir = join(outDir, 'images');
  rmSync(imagesDir, { recursive: true, force: true });
  const jobs = new Map<string, PictureJob>();
  for (const d of drafts) {
    if (!d.picture || jobs.has(d.picture.name!)) continue;
    const [width, height] = sizes.get(d.picture.name!)!;
    const draw = d.picture.key.startsWith('card:')
      ? signCard(signs.find((s) => `card:${s.file}` === d.picture!.key)!)
      : d.cand.picture!();
    jobs.set(d.picture.name!, {
      out: join(imagesDir, d.picture.name!),
      width,
      height,
      background: '#eef2f7',
      canvas: draw,
    });
  }
  mkdirSync(outDir, { recursive: true });
  renderAll([...jobs.values()], join(outDir, 'tmp')).then(() => {
    writeFileSync(join(outDir, 'bank.json'), JSON.stringify(bank, null, 1) + '\n');
    console.log(`sample bank: ${records.length} questions, ${jobs.size} pictures -> ${outDir}`);
  });
}

function assignTopics(drafts: Draft[], records: QuestionRecord[]): Record<string, string[]> {
  const left = { ...TOPIC_SIZES };
  const members: Record<string, Set<number>> = Object.fromEntries(TOPIC_IDS.map((t) => [t, new Set<number>()]));
  const total = Object.values(TOPIC_SIZES).reduce((a, b) => a + b, 0);
  const second = total - records.length;
  // Each question goes to its first preferred topic with room, else to the topic with most room.
  const order = rng.shuffle(drafts.map((_, i) => i));
  const place = (i: number, avoid?: string) => {
    const pref = drafts[i].cand.topics.find((t) => left[t] > 0 && t !== avoid && !members[t].has(i));
    const t = pref ?? TOPIC_IDS.filter((t) => t !== avoid && !members[t].has(i)).sort((a, b) => left[b] - left[a])[0];
    members[t].add(i);
    left[t]--;
    return t;
  };
  // Reserve the second memberships first so every topic still fills exactly.
  const firstTopic = new Map<number, string>();
  for (const i of order) firstTopic.set(i, place(i));
  const twice = order.slice(0, second);
  for (const i of twice) place(i, firstTopic.get(i));
  for (const [t, n] of Object.entries(left)) if (n !== 0) throw new Error(`topic ${t}: ${n} left`);
  return Object.fromEntries(
    TOPIC_IDS.map((t) => [t, [...members[t]].sort((a, b) => a - b).map((i) => records[i].task_info.global_id)]),
  );
}

function difficultStats(records: QuestionRecord[]): DifficultQuestionStats {
  const ids = rng.shuffle(records.map((r) => r.task_info.global_id)).slice(0, 250);
  const guruhlar = DIFFICULT_GROUPS.map((g, gi) => {
    // Wrong-answer counts: one at max, the rest from min, raised one by one until the total is met.
    const counts = Array.from({ length: 50 }, (_, i) => (i === 0 ? g.max : g.min));
    let sum = counts.reduce((a, b) => a + b, 0);
    while (sum < g.jami) {
      const k = 1 + rng.int(48);
      if (counts[k] < g.max) {
        counts[k]++;
        sum++;
      }
    }
    counts.sort((a, b) => b - a);
    return {
      n: gi + 1,
      dan: gi * 50 + 1,
      gacha: gi * 50 + 50,
      ort: Math.round(g.jami / 50),
      max: counts[0],
      min: counts[49],
      jami: sum,
      ids: ids.slice(gi * 50, gi * 50 + 50),
    };
  });
  return { sana: '2026-09-06', jamiUser: 278, guruhSoni: 5, guruhHajmi: 50, guruhlar };
}

const out = process.argv[2];
if (out) main(out);
