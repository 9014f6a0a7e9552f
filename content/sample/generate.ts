// Builds the sample master bank and its pictures from the program's own facts (road signs,
// figures to memorise, driving-ground penalties). Seeded: the same bytes on every run.
//   npx tsx content/sample/generate.ts <out-dir>   writes <out-dir>/bank.json and <out-dir>/images/
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Rng } from '../lib/rng';
import { renderAll, type Canvas, type PictureJob } from '../lib/draw';
import type { DifficultQuestionStats, MasterBank, QuestionRecord } from '../lib/bank';
import { TOPIC_IDS } from '../lib/bank';
import { figures, penalties, signCategories, signs, type FigureFact } from './facts';
import type { QuestionLangText } from '../../web/bank/types';
import { factCard, figureCheckCard, penaltyCheckCard, signByRoad, signCard } from './pictures';
import {
  T,
  catTitle,
  figureCheckText,
  figureExplanation,
  figureOption,
  fill,
  penaltyExplanation,
  pointsOption,
  same,
  signExplanation,
  signName,
  tpl,
  type Lang,
} from './texts';
import type { Sign } from '../lib/signs';
import { signShape, signTexts } from '../lib/signArt';
import { BANK_EXPECTATIONS } from '../validate';

const SEED = 20260906;

/** Counts the delivered bank is known by; the sample meets each of them exactly. */
const SAMPLE_COUNTS = {
  records: 1275,
  options: BANK_EXPECTATIONS.optionCounts,
  russianOrderDiffers: BANK_EXPECTATIONS.russianOrderDiffers,
  remapped: BANK_EXPECTATIONS.remapped,
  pictured: BANK_EXPECTATIONS.pictured,
  numberedPictures: BANK_EXPECTATIONS.numberedPictures,
  ticketPictures: BANK_EXPECTATIONS.ticketPictures.count,
  sharedPictures: BANK_EXPECTATIONS.sharedPictures,
  height720: 613,
};

const TOPIC_SIZES = BANK_EXPECTATIONS.topicSizes;

const DIFFICULT_GROUPS = [
  { ort: 31, max: 62, min: 26, jami: 1570 },
  { ort: 23, max: 26, min: 21, jami: 1163 },
  { ort: 20, max: 21, min: 19, jami: 1002 },
  { ort: 18, max: 19, min: 17, jami: 910 },
  { ort: 17, max: 17, min: 16, jami: 831 },
];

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
  /** Topics whose title the question fits, best first. */
  topics: string[];
  /** What the question is about, for filling topics the program carries no facts for. */
  tags: string[];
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

/** Each sign's outline, by which signs look alike. */
type Shapes = Map<Sign, string>;

/** Other signs for wrong answers: the same group and shape first, nearest in the list first; then the rest of the group. */
function signNeighbours(s: Sign, shapes: Shapes): Sign[] {
  const idx = signs.indexOf(s);
  const near = (a: Sign, b: Sign) => Math.abs(signs.indexOf(a) - idx) - Math.abs(signs.indexOf(b) - idx);
  const group = signs.filter((o) => o !== s && o.category === s.category);
  const sameShape = group.filter((o) => shapes.get(o) === shapes.get(s)).sort(near);
  const otherShape = group.filter((o) => shapes.get(o) !== shapes.get(s)).sort(near);
  return [...sameShape, ...otherShape];
}

/** The topics named after the sign groups, scarcest first; service signs stand with the information signs. */
const GROUP_TOPICS = ['4', '6', '8', '3', '5', '7'];

/** Topics a sign's questions fit, most specific first, its group's topic last. */
function signTopics(s: Sign): string[] {
  const n = s.number;
  const is = (...ns: string[]) => ns.includes(n);
  const from = (...re: RegExp[]) => re.some((r) => r.test(n));
  const t: string[] = [];
  if (from(/^1\.[1-4](\.|$)/) || is('5.1', '5.2', '5.3', '5.4')) t.push('22');
  if (from(/^3\.2[0-3]$/)) t.push('17');
  if (is('3.24', '3.25', '4.6', '4.7', '5.20', '5.42', '5.43')) t.push('16');
  if (from(/^3\.(2[7-9]|30)$/, /^7\.6\./) || is('5.16', '5.17', '5.38', '5.46', '5.47', '5.48', '5.49', '7.7', '7.9'))
    t.push('18', '19');
  if (from(/^5\.1[89]\./, /^4\.5\./) || is('1.22', '1.23', '3.10', '5.21', '5.22', '5.44', '5.45', '7.15'))
    t.push('21');
  if (from(/^2\./)) t.push('4');
  if (from(/^2\./) || is('7.13')) t.push('33', '34', '20');
  if (is('1.6', '1.7', '1.8', '4.3')) t.push('20', '34');
  if (is('1.8')) t.push('11');
  if (from(/^5\.(9|10|14|15)(\.|$)/, /^7\.21\./) || is('1.5')) t.push('23');
  if (from(/^4\.[12]\./, /^3\.18\./, /^5\.7\./, /^5\.37\./) || is('3.19', '5.5', '5.6', '5.40', '5.41')) t.push('14');
  if (from(/^5\.8\./, /^5\.1[0-3](\.|$)/) || is('5.9', '5.55', '7.14')) t.push('15');
  if (from(/^3\.1[1-6]$/, /^4\.8\./) || is('3.32', '7.11', '7.19', '7.20')) t.push('26');
  if (is('6.1', '6.2')) t.push('30');
  if (s.name.startsWith('Qor zanjir')) t.push('27');
  t.push(['3', '4', '5', '6', '7', '7', '8'][s.category]);
  return [...new Set(t)];
}

const signTags = (s: Sign) => [`sign:${s.number || s.name}`, `cat:${s.category}`];

/** A sign whose drawing spells out a word of its name would answer its own name question. */
function showsItsName(s: Sign): boolean {
  const words = s.name
    .toLowerCase()
    .split(/[^a-z']+/)
    .filter((w) => w.length >= 3);
  return signTexts(s).some((t) =>
    t
      .toLowerCase()
      .split(/[^a-z']+/)
      .some((w) => w.length >= 3 && words.includes(w)),
  );
}

const FIGURE_TOPICS: Record<string, string[]> = {
  tezlik: ['16'],
  reaktsiya: ['28'],
  toxtash: ['18', '19'],
  'avariya-belgisi': ['13'],
  gabarit: ['26'],
  yuk: ['26'],
  shatak: ['24'],
  shina: ['27'],
  'rul-tormoz': ['27'],
};

function figureTopics(f: FigureFact): string[] {
  const t: string[] = [];
  if (/shatak/i.test(f.label.oz)) t.push('24');
  if (/Temir yo'l/.test(f.label.oz)) t.push('22');
  if (/Turar-joy|Maktab|Piyodalar/.test(f.label.oz)) t.push('21');
  return [...new Set([...t, ...FIGURE_TOPICS[f.topicId]])];
}

/**
 * Questions on the signs: the name of the sign shown, its group by the road, which sign belongs to a
 * group, and the number and name of each other.
 */
function signCandidates(rng: Rng): Candidate[] {
  const shapes: Shapes = new Map(signs.map((s) => [s, signShape(s)]));
  const nameCount = new Map<string, number>();
  for (const s of signs) nameCount.set(s.name, (nameCount.get(s.name) ?? 0) + 1);
  const candidates: Candidate[] = [];
  for (const s of signs) {
    const name = signName(s);
    const others = signNeighbours(s, shapes);
    const topics = signTopics(s);
    const tags = signTags(s);
    if (!showsItsName(s)) {
      candidates.push({
        key: `sign-name:${s.file}`,
        kind: 'sign-name',
        maxOptions: 5,
        picture: () => signCard(s),
        pictureKey: `card:${s.file}`,
        topics,
        tags,
        build: (k) => ({
          text: T.signName,
          correct: name,
          distractors: distinct(others.map(signName), [name]).slice(0, k - 1),
          izoh: signExplanation(s),
        }),
      });
    }
    candidates.push({
      key: `sign-group:${s.file}`,
      kind: 'sign-group',
      maxOptions: 5,
      picture: () => signByRoad(s),
      pictureKey: `road:${s.file}`,
      topics,
      tags: [...tags, 'groups'],
      build: (k) => {
        const rest = rng.shuffle(signCategories.map((_, i) => i).filter((i) => i !== s.category)).map(catTitle);
        return {
          text: T.signGroup,
          correct: catTitle(s.category),
          distractors: rest.slice(0, k - 1),
          izoh: signExplanation(s),
        };
      },
    });
    // Which of these signs belongs to the group: the other options are the signs nearest in look from other groups.
    const outsiders = signs.filter((o) => o.category !== s.category && o.name !== s.name);
    const pictogram = (o: Sign) => (shapes.get(o) === shapes.get(s) ? 0 : 1);
    const outsidersNear = [...outsiders].sort(
      (a, b) =>
        pictogram(a) - pictogram(b) ||
        Math.abs(signs.indexOf(a) - signs.indexOf(s)) - Math.abs(signs.indexOf(b) - signs.indexOf(s)),
    );
    candidates.push({
      key: `group-member:${s.file}`,
      kind: 'group-member',
      maxOptions: 5,
      topics,
      tags: [...tags, 'groups'],
      build: (k) => ({
        text: fill(T.groupMember, catTitle(s.category)),
        correct: name,
        distractors: distinct(outsidersNear.map(signName), [name]).slice(0, k - 1),
        izoh: signExplanation(s),
      }),
    });
    if (!s.number) continue;
    const numbered = others.filter((o) => o.number);
    if (nameCount.get(s.name) === 1) {
      candidates.push({
        key: `sign-number:${s.file}`,
        kind: 'sign-number',
        maxOptions: 5,
        topics,
        tags,
        build: (k) => ({
          text: fill(T.signNumber, name),
          correct: same(s.number),
          distractors: distinct(
            numbered.map((o) => same(o.number)),
            [same(s.number)],
          ).slice(0, k - 1),
          izoh: signExplanation(s),
        }),
      });
    }
    candidates.push({
      key: `number-name:${s.file}`,
      kind: 'number-name',
      maxOptions: 5,
      topics,
      tags,
      build: (k) => ({
        text: fill(T.numberName, s.number),
        correct: name,
        distractors: distinct(numbered.map(signName), [name]).slice(0, k - 1),
        izoh: signExplanation(s),
      }),
    });
  }
  return candidates;
}

const num = (v: string) => v.split('–').map(Number);
const fmt = (x: number) => String(Number(x.toFixed(2)));
function niceStep(x: number): number {
  return x >= 50 ? 10 : x >= 10 ? 5 : x >= 2 ? 1 : x >= 1 ? 0.5 : x >= 0.2 ? 0.1 : 0.01;
}
const roundNice = (x: number) => Math.round(x / niceStep(x)) * niceStep(x);

/**
 * Wrong values for a figure: other rows of the same table in the same unit within a factor of
 * about two, nearest first; then round values near the right one. Never a value of another table.
 */
function figureValues(f: FigureFact): string[] {
  const [v] = num(f.value);
  const ratio = (s: string) => Math.abs(Math.log(num(s)[0] / v));
  const ranged = f.value.includes('–');
  const table = figures
    .filter(
      (o) =>
        o.topicId === f.topicId &&
        o.unit.oz === f.unit.oz &&
        o.value !== f.value &&
        o.value.includes('–') === ranged &&
        ratio(o.value) <= Math.log(2.5),
    )
    .map((o) => o.value)
    .sort((a, b) => ratio(a) - ratio(b));
  const made: string[] = [];
  // A range keeps its shape: both ends scaled alike by factors that leave round ends.
  for (const k of ranged ? [0.5, 1.5, 2] : [0.75, 1.25, 0.5, 1.5, 2, 0.6, 0.8, 1.2]) {
    const parts = num(f.value).map((x) => roundNice(x * k));
    if (parts.some((x) => x <= 0)) continue;
    made.push(parts.map(fmt).join('–'));
  }
  const isRight = (s: string) => num(s).join() === num(f.value).join();
  return [...new Set([...table, ...made.sort((a, b) => ratio(a) - ratio(b))])].filter((s) => !isRight(s));
}

/** Questions on the figures to memorise: the value of a case, the case of a value, and a statement to check. */
function figureCandidates(rng: Rng): Candidate[] {
  const candidates: Candidate[] = [];
  figures.forEach((f, i) => {
    const values = figureValues(f);
    const topics = figureTopics(f);
    const tags = [`fig:${f.topicId}`];
    candidates.push({
      key: `figure-value:${i}`,
      kind: 'figure-value',
      maxOptions: Math.min(5, values.length + 1),
      picture: () => factCard(f.accent, f.topic.oz, [f.heading.oz, f.label.oz], `? ${f.unit.oz}`),
      pictureKey: `figure-value:${i}`,
      topics,
      tags,
      build: (k) => ({
        text: fill(T.figureValue, f.topic, f.heading, f.label),
        correct: figureOption(f),
        distractors: values.slice(0, k - 1).map((v) => figureOption(f, v)),
        izoh: figureExplanation(f),
      }),
    });
    // A value two rows share would have two right cases: ask it only when it is the row's own.
    const rivals = figures.filter((o) => o.topicId === f.topicId && o.value !== f.value);
    const caseText = (o: FigureFact) => fill(tpl('{0} — {1}', '{0} — {1}'), o.heading, o.label);
    if (!figures.some((o) => o !== f && o.topicId === f.topicId && o.value === f.value)) {
      candidates.push({
        key: `figure-case:${i}`,
        kind: 'figure-case',
        maxOptions: Math.min(5, distinct(rivals.map(caseText), [caseText(f)]).length + 1),
        picture: () => factCard(f.accent, f.topic.oz, ['Qaysi holat uchun?'], `${f.value} ${f.unit.oz}`),
        pictureKey: `figure-case:${i}`,
        topics,
        tags,
        build: (k) => ({
          text: fill(T.figureCase, f.topic, f.value, f.unit),
          correct: caseText(f),
          distractors: distinct(rng.shuffle(rivals.slice()).map(caseText), [caseText(f)]).slice(0, k - 1),
          izoh: figureExplanation(f),
        }),
      });
    }
    const stateTrue = i % 2 === 0;
    const shown = stateTrue ? f.value : values[0];
    candidates.push({
      key: `figure-check:${i}`,
      kind: 'figure-check',
      maxOptions: 2,
      fixedOptions: 2,
      picture: () => figureCheckCard(f),
      pictureKey: `figure-check:${i}`,
      topics,
      tags,
      build: () => ({
        text: figureCheckText(f, shown),
        correct: stateTrue ? T.yes : T.no,
        distractors: [stateTrue ? T.no : T.yes],
        izoh: figureExplanation(f),
      }),
    });
  });
  return candidates;
}

/** Questions on the driving-ground penalties: the points of a fault, its kind, and a statement to check. */
function penaltyCandidates(rng: Rng): Candidate[] {
  const candidates: Candidate[] = [];
  /** The point values the penalty table uses. */
  const pointValues = [...new Set(penalties.map((p) => p.points))].sort((a, b) => a - b);
  const nearestPoints = (p: number) =>
    pointValues.filter((x) => x !== p).sort((a, b) => Math.abs(Math.log(a / p)) - Math.abs(Math.log(b / p)) || a - b);
  const penaltyLevelTitles: QuestionLangText[] = [...new Map(penalties.map((p) => [p.level, p.levelTitle])).values()];
  for (const p of penalties) {
    const topics = ['25'];
    const tags = ['penalty'];
    candidates.push({
      key: `penalty-points:${p.no}`,
      kind: 'penalty-points',
      maxOptions: Math.min(5, pointValues.length),
      picture: () => factCard('amber', 'Avtodrom: jarima ballari', [p.text.oz], '? ball'),
      pictureKey: `penalty-points:${p.no}`,
      topics,
      tags,
      build: (k) => ({
        text: fill(T.penaltyPoints, p.text),
        correct: pointsOption(p.points, p.note),
        distractors: nearestPoints(p.points)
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
      picture: () => factCard('violet', 'Avtodrom: xatolik turi', [p.text.oz], '?'),
      pictureKey: `penalty-level:${p.no}`,
      topics,
      tags,
      build: (k) => ({
        text: fill(T.penaltyLevel, p.text),
        correct: p.levelTitle,
        distractors: rng.shuffle(levels.slice()).slice(0, k - 1),
        izoh: penaltyExplanation(p),
      }),
    });
    const stateTrue = p.no % 2 === 1;
    const shown = stateTrue ? p.points : nearestPoints(p.points)[0];
    candidates.push({
      key: `penalty-check:${p.no}`,
      kind: 'penalty-check',
      maxOptions: 2,
      fixedOptions: 2,
      picture: () => penaltyCheckCard(p),
      pictureKey: `penalty-check:${p.no}`,
      topics,
      tags,
      build: () => ({
        text: fill(T.penaltyCheck, p.text, shown),
        correct: stateTrue ? T.yes : T.no,
        distractors: [stateTrue ? T.no : T.yes],
        izoh: penaltyExplanation(p),
      }),
    });
  }
  return candidates;
}

/** Every question the program's facts allow, signs first, then figures, then penalties. */
function buildCandidates(rng: Rng): Candidate[] {
  return [...signCandidates(rng), ...figureCandidates(rng), ...penaltyCandidates(rng)];
}

// ---------------------------------------------------------------- selection and option counts

/** No single kind of question may fill more than this share of the bank. */
const MAX_KIND_SHARE = 1 / 3;

function select(candidates: Candidate[], rng: Rng): Candidate[] {
  const pictured = candidates.filter((c) => c.picture);
  const plain = candidates.filter((c) => !c.picture);
  const dropPictured = pictured.length - SAMPLE_COUNTS.pictured;
  const dropPlain = plain.length - (SAMPLE_COUNTS.records - SAMPLE_COUNTS.pictured);
  if (dropPictured < 0 || dropPlain < 0) throw new Error('not enough facts for the sample bank');
  // Pictured: drop road-side group questions. Plain: drop from the most numerous kinds in turn, so they end even.
  const drop = new Set<Candidate>(rng.shuffle(pictured.filter((c) => c.kind === 'sign-group')).slice(0, dropPictured));
  const byKind = new Map<string, Candidate[]>();
  for (const c of plain) byKind.set(c.kind, [...(byKind.get(c.kind) ?? []), c]);
  for (const list of byKind.values()) rng.shuffle(list);
  for (let i = 0; i < dropPlain; i++) {
    const [, list] = [...byKind].sort((a, b) => b[1].length - a[1].length || (a[0] < b[0] ? -1 : 1))[0];
    drop.add(list.pop()!);
  }
  const chosen = candidates.filter((c) => !drop.has(c));
  const kinds = new Map<string, number>();
  for (const c of chosen) kinds.set(c.kind, (kinds.get(c.kind) ?? 0) + 1);
  for (const [k, n] of kinds)
    if (n > SAMPLE_COUNTS.records * MAX_KIND_SHARE) throw new Error(`kind ${k}: ${n} questions, more than a third`);
  return chosen;
}

function assignOptionCounts(chosen: Candidate[], rng: Rng): Map<Candidate, number> {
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

// ---------------------------------------------------------------- tickets, pictures and records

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

/** Tickets 62..64 begin here; their pictures are named by ticket and position. */
const TAIL_START = 61 * 20;

const isPic = (d: Draft) => !!d.cand.picture;

/** Each chosen question written out with its number of options and the place of its right answer, in random order. */
function draftQuestions(chosen: Candidate[], counts: Map<Candidate, number>, rng: Rng): Draft[] {
  const drafts: Draft[] = chosen.map((cand) => {
    const options = counts.get(cand)!;
    const built = cand.build(options);
    if (built.distractors.length !== options - 1)
      throw new Error(`${cand.key}: ${built.distractors.length + 1} options, wanted ${options}`);
    return { cand, options, built, correctAt: rng.int(options), ruRotate: 0, skipId: false };
  });
  return rng.shuffle(drafts);
}

/**
 * Tickets: 63 of 20 and one of 15, in this order. The last three tickets hold exactly 35 pictured
 * questions, named by ticket and position; t_63_q_4 is one of them.
 */
function arrangeTail(drafts: Draft[]): void {
  const tailPics = () => drafts.slice(TAIL_START).filter(isPic).length;
  for (let i = 0; tailPics() !== SAMPLE_COUNTS.ticketPictures; i++) {
    const want = tailPics() < SAMPLE_COUNTS.ticketPictures;
    const t = drafts.findIndex((d, j) => j >= TAIL_START && isPic(d) !== want);
    const h = drafts.findIndex((d, j) => j < TAIL_START && isPic(d) === want);
    [drafts[t], drafts[h]] = [drafts[h], drafts[t]];
  }
  const q63_4 = 62 * 20 + 3;
  if (!isPic(drafts[q63_4])) {
    const j = drafts.findIndex((d, k) => k >= TAIL_START && k !== q63_4 && isPic(d));
    [drafts[q63_4], drafts[j]] = [drafts[j], drafts[q63_4]];
  }
}

/**
 * Ticket 1 opens with the forms the screen tests look at: a pictured driving-ground question whose
 * explanation names a medium fault (it takes u1uz.webp), then one with five options; its fifth
 * question has no picture.
 */
function arrangeFirstTicket(drafts: Draft[]): void {
  const bring = (at: number, want: (d: Draft) => boolean) => {
    const j = drafts.findIndex((d, k) => k >= at && k < TAIL_START && want(d));
    [drafts[at], drafts[j]] = [drafts[j], drafts[at]];
  };
  const medium = (d: Draft) =>
    d.cand.kind === 'penalty-points' &&
    penalties.find((p) => `penalty-points:${p.no}` === d.cand.key)?.level === 'orta';
  bring(0, medium);
  bring(1, (d) => d.options === 5);
  bring(4, (d) => !d.cand.picture);
}

/** Each pictured question gets its picture; four pictures serve two questions each: the road-side group question reuses the sign card. */
function sharePictures(drafts: Draft[], rng: Rng): void {
  const head = drafts.slice(0, TAIL_START);
  const sharers = head.filter(
    (d) =>
      d.cand.kind === 'sign-group' && head.some((o) => o.cand.key === d.cand.key.replace('sign-group', 'sign-name')),
  );
  const shared = rng.shuffle(sharers).slice(0, SAMPLE_COUNTS.sharedPictures);
  for (const d of drafts) if (d.cand.picture) d.picture = { key: d.cand.pictureKey! };
  for (const d of shared) d.picture = { key: `card:${d.cand.key.slice('sign-group:'.length)}` };
}

/** Russian order differs in 266 questions; one question's ids skip a number. */
function varyOptionIds(drafts: Draft[], rng: Rng): void {
  const multi = rng.shuffle(drafts.filter((d) => d.options >= 2));
  const skip = multi.find((d) => d.options === 4)!;
  skip.skipId = true;
  for (const d of multi.filter((d) => d !== skip).slice(0, SAMPLE_COUNTS.russianOrderDiffers))
    d.ruRotate = 1 + rng.int(d.options - 1);
}

/** Picture names: numbered in bank order for tickets 1..61, by ticket and position in 62..64. */
function namePictures(drafts: Draft[], rng: Rng): void {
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
    if (i >= TAIL_START) {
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
}

/** Sizes: the telling ones fixed, 613 table entries 720 high (two root pictures are in the table too). */
function pictureSizes(drafts: Draft[], rng: Rng): Map<string, [number, number]> {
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
  return sizes;
}

/** remapped_from of each question in bank order: an identifier of the earlier numbering, null, or none. */
function remappedFrom(rng: Rng): (string | null | undefined)[] {
  const remapped: (string | null | undefined)[] = [];
  const earlier = rng.shuffle(
    Array.from({ length: 66 * 20 }, (_, i) => `t_${Math.floor(i / 20) + 1}_q_${(i % 20) + 1}`),
  );
  for (let i = 0; i < SAMPLE_COUNTS.remapped.string; i++) remapped.push(earlier[i]);
  for (let i = 0; i < SAMPLE_COUNTS.remapped.null; i++) remapped.push(null);
  for (let i = 0; i < SAMPLE_COUNTS.remapped.absent; i++) remapped.push(undefined);
  return rng.shuffle(remapped);
}

/** The bank's records, the drafts in ticket order. */
function toRecords(drafts: Draft[], remapped: (string | null | undefined)[]): QuestionRecord[] {
  return drafts.map((d, i) => {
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
}

/** Pictures: one job per distinct name. */
function pictureJobs(drafts: Draft[], sizes: Map<string, [number, number]>, imagesDir: string): PictureJob[] {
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
  return [...jobs.values()];
}

// ---------------------------------------------------------------- main

function main(outDir: string): void {
  const rng = new Rng(SEED);
  const chosen = select(buildCandidates(rng), rng);
  const drafts = draftQuestions(chosen, assignOptionCounts(chosen, rng), rng);
  arrangeTail(drafts);
  arrangeFirstTicket(drafts);
  sharePictures(drafts, rng);
  varyOptionIds(drafts, rng);
  namePictures(drafts, rng);
  const sizes = pictureSizes(drafts, rng);
  const records = toRecords(drafts, remappedFrom(rng));
  const topics = assignTopics(drafts, records, rng);
  const difficult = difficultStats(records, rng);
  const bank: MasterBank = { records, topics, difficult };

  const imagesDir = join(outDir, 'images');
  rmSync(imagesDir, { recursive: true, force: true });
  const jobs = pictureJobs(drafts, sizes, imagesDir);
  mkdirSync(outDir, { recursive: true });
  renderAll(jobs, join(outDir, 'tmp')).then(() => {
    writeFileSync(join(outDir, 'bank.json'), JSON.stringify(bank, null, 1) + '\n');
    console.log(`sample bank: ${records.length} questions, ${jobs.length} pictures -> ${outDir}`);
  });
}

/**
 * Where a topic's title fits few of the facts the program carries, the questions nearest to it,
 * best first (tags of the questions; an entry matches every tag that starts with it).
 */
const NEAR: Record<string, string[]> = {
  '1': ['groups'],
  '2': ['fig:rul-tormoz', 'fig:shina', 'fig:avariya-belgisi', 'penalty'],
  '9': ['sign:5.8.', 'sign:5.55', 'sign:7.14', 'sign:5.39', 'sign:1.34.', 'cat:4'],
  '10': ['sign:5.8.', 'sign:1.34.', 'sign:1.4.', 'sign:7.14', 'sign:5.39', 'cat:4'],
  '11': ['sign:1.8', 'sign:2.', 'sign:4.1.', 'cat:1', 'cat:3'],
  '12': ['sign:2.', 'sign:4.1.', 'sign:3.2', 'cat:3'],
  '13': ['fig:avariya-belgisi', 'sign:1.33', 'cat:0'],
  '24': ['fig:shatak', 'sign:3.7', 'sign:7.4.2', 'fig:gabarit', 'fig:tezlik'],
  '27': ['fig:shina', 'fig:rul-tormoz', 'sign:Qor', 'sign:1.15', 'cat:2'],
  '28': ['fig:reaktsiya', 'fig:tezlik', 'fig:toxtash', 'cat:0'],
  '29': ['fig:reaktsiya', 'fig:avariya-belgisi', 'fig:tezlik', 'cat:0'],
  '30': ['sign:6.1', 'sign:6.2', 'fig:avariya-belgisi', 'cat:5'],
  '4': ['sign:2.', 'sign:7.13', 'cat:1'],
  '17': ['sign:3.2', 'fig:tezlik', 'sign:1.21', 'sign:1.20', 'sign:1.19'],
  '20': ['sign:1.6', 'sign:1.7', 'sign:1.8', 'sign:2.', 'sign:4.1.', 'sign:5.8.', 'cat:1'],
  '23': ['sign:5.9', 'sign:5.10', 'sign:5.14', 'sign:5.15', 'sign:7.21', 'sign:1.5', 'sign:5.1', 'cat:4'],
  '33': ['sign:2.', 'sign:7.13', 'cat:1'],
  '34': ['sign:1.6', 'sign:2.', 'sign:1.7', 'cat:1'],
};

/** Topics the program carries too few facts for, filled with the questions nearest to their titles (listed in the README). */
// prettier-ignore
const STAND_IN_TOPICS = ['1', '2', '9', '10', '11', '12', '13', '17', '20', '23', '24', '27', '28', '29', '30', '33', '34'];

function assignTopics(drafts: Draft[], records: QuestionRecord[], rng: Rng): Record<string, string[]> {
  const left = { ...TOPIC_SIZES };
  const members: Record<string, Set<number>> = Object.fromEntries(TOPIC_IDS.map((t) => [t, new Set<number>()]));
  const times = drafts.map(() => 0);
  const add = (t: string, i: number) => {
    members[t].add(i);
    left[t]--;
    times[i]++;
  };
  const second = Object.values(TOPIC_SIZES).reduce((a, b) => a + b, 0) - records.length;
  let doubles = 0;
  const all = rng.shuffle(drafts.map((_, i) => i));
  const fits = (i: number, t: string) => drafts[i].cand.topics.includes(t);
  const rank = (i: number, t: string) => {
    const tags = drafts[i].cand.tags;
    const r = (NEAR[t] ?? []).findIndex((n) => tags.some((g) => g.startsWith(n)));
    return r < 0 ? Infinity : r;
  };
  const byFewestTopics = (a: number, b: number) => drafts[a].cand.topics.length - drafts[b].cand.topics.length;

  // 1. Questions whose topic fits their title, one at a time round the topics, scarcest topic first,
  //    so that topics sharing a pool of facts share it out. "Yangi savollar" fits any question: it takes what is left.
  // A topic takes first the questions it is the best fit of.
  const place = (t: string) => (a: number, b: number) =>
    drafts[a].cand.topics.indexOf(t) - drafts[b].cand.topics.indexOf(t) || byFewestTopics(a, b);
  const pools = new Map(
    TOPIC_IDS.filter((t) => t !== '35a').map((t) => [t, all.filter((i) => fits(i, t)).sort(place(t))]),
  );
  const order = [...pools.keys()].sort(
    (a, b) => pools.get(a)!.length / TOPIC_SIZES[a] - pools.get(b)!.length / TOPIC_SIZES[b] || (a < b ? -1 : 1),
  );
  // The topics named after a sign group fill first: every sign question fits one of them.
  for (const t of GROUP_TOPICS) {
    for (const i of pools.get(t)!) {
      if (left[t] === 0) break;
      if (times[i] === 0) add(t, i);
    }
  }
  for (let moved = true; moved;) {
    moved = false;
    for (const t of order) {
      if (left[t] === 0) continue;
      const i = pools.get(t)!.find((j) => times[j] === 0);
      if (i === undefined) continue;
      add(t, i);
      moved = true;
    }
  }
  // 2. Questions that fit a second topic with room stand in both.
  for (const t of order) {
    for (const i of pools.get(t)!) {
      if (doubles === second || left[t] === 0) break;
      if (times[i] === 1 && !members[t].has(i)) {
        add(t, i);
        doubles++;
      }
    }
  }
  // 3. The rest fill the topics with room: first, round the topics, each the question nearest to its
  //    title; then whatever is left, "Yangi savollar" last.
  const rest = () => all.filter((i) => times[i] === 0);
  const open = TOPIC_IDS.filter((t) => t !== '35a');
  for (let moved = true; moved;) {
    moved = false;
    for (const t of open) {
      if (left[t] === 0) continue;
      const i = rest()
        .filter((j) => rank(j, t) < Infinity)
        .sort((a, b) => rank(a, t) - rank(b, t) || byFewestTopics(a, b))[0];
      if (i === undefined) continue;
      add(t, i);
      moved = true;
    }
  }
  for (const t of [...open, '35a']) {
    for (const i of rest()) {
      if (left[t] === 0) break;
      add(t, i);
    }
  }
  // 4. Places still open take questions already in another topic, nearest first.
  for (const t of TOPIC_IDS) {
    const pick = all
      .filter((i) => times[i] === 1 && !members[t].has(i))
      .sort((a, b) => rank(a, t) - rank(b, t) || (fits(b, t) ? 1 : 0) - (fits(a, t) ? 1 : 0));
    for (const i of pick) {
      if (left[t] === 0) break;
      add(t, i);
      doubles++;
    }
  }
  for (const [t, n] of Object.entries(left)) if (n !== 0) throw new Error(`topic ${t}: ${n} left`);
  if (doubles !== second || times.some((n) => n === 0)) throw new Error('topic memberships do not add up');
  const standIn = TOPIC_IDS.filter((t) => t !== '35a' && [...members[t]].some((i) => !fits(i, t)));
  if (standIn.join() !== STAND_IN_TOPICS.join())
    throw new Error(`topics holding stand-in questions: ${standIn.join(', ')}`);
  return Object.fromEntries(
    TOPIC_IDS.map((t) => [t, [...members[t]].sort((a, b) => a - b).map((i) => records[i].task_info.global_id)]),
  );
}

function difficultStats(records: QuestionRecord[], rng: Rng): DifficultQuestionStats {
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
