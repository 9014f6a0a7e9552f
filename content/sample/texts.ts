// Texts of the sample questions: templates in Latin Uzbek and Russian (the Cyrillic form is
// transliterated from the Latin) and the explanations built from the facts.
import { toCyrillic } from '../lib/translit';
import { artKey, signShape } from '../lib/signArt';
import type { Sign } from '../lib/signs';
import type { QuestionLangText } from '../../web/bank/types';
import { categoryNotes, signCategories, type FigureFact, type PenaltyFact } from './facts';

/** A template written in Latin Uzbek and Russian; the Cyrillic form is transliterated from the Latin. */
export function tpl(lat: string, ru: string): QuestionLangText {
  return { oz: lat, uz: toCyrillic(lat), ru };
}
export type Lang = keyof QuestionLangText;
export const LANGS: Lang[] = ['oz', 'uz', 'ru'];

export function fill(t: QuestionLangText, ...args: (QuestionLangText | string | number)[]): QuestionLangText {
  const out = {} as QuestionLangText;
  for (const l of LANGS)
    out[l] = t[l].replace(/\{(\d)\}/g, (_m, i) => {
      const a = args[Number(i)];
      return typeof a === 'object' ? a[l] : String(a);
    });
  return out;
}
export const same = (s: string): QuestionLangText => ({ oz: s, uz: s, ru: s });
export const join2 = (a: QuestionLangText, b: QuestionLangText, sep = '\n'): QuestionLangText => ({
  oz: a.oz + sep + b.oz,
  uz: a.uz + sep + b.uz,
  ru: a.ru + sep + b.ru,
});
const lowerFirst = (t: QuestionLangText): QuestionLangText => ({
  oz: t.oz[0].toLowerCase() + t.oz.slice(1),
  uz: t.uz[0].toLowerCase() + t.uz.slice(1),
  ru: t.ru[0].toLowerCase() + t.ru.slice(1),
});

export const T = {
  signName: tpl("Rasmdagi yo'l belgisi qanday nomlanadi?", 'Как называется дорожный знак на рисунке?'),
  signGroup: tpl("Rasmdagi yo'l belgisi qaysi guruhga kiradi?", 'К какой группе относится дорожный знак на рисунке?'),
  signNumber: tpl(
    '“{0}” belgisi qoidalarda qaysi raqam bilan berilgan?',
    'Под каким номером в Правилах приведён знак «{0}»?',
  ),
  groupMember: tpl(
    'Quyidagi belgilardan qaysi biri “{0}” guruhiga kiradi?',
    'Какой из следующих знаков относится к группе «{0}»?',
  ),
  numberName: tpl(
    "Qoidalarda {0} raqami bilan berilgan yo'l belgisi qanday nomlanadi?",
    'Как называется дорожный знак, приведённый в Правилах под номером {0}?',
  ),
  signFact: tpl('{0} “{1}” belgisi “{2}” guruhiga kiradi.', 'Знак {0} «{1}» относится к группе «{2}».'),
  signFactNoNumber: tpl('“{0}” belgisi “{1}” guruhiga kiradi.', 'Знак «{0}» относится к группе «{1}».'),
  signShape: tpl('Belgining shakli: {0}.', 'Форма знака: {0}.'),
  figureValue: tpl("{0}: {1} — {2}. Qaysi qiymat to'g'ri?", '{0}: {1} — {2}. Какое значение верно?'),
  figureCase: tpl("{0}: qaysi holat uchun {1} {2} qiymati to'g'ri?", '{0}: для какого случая верно значение {1} {2}?'),
  // The row's label is a case ("…olganda", "…bo'lsa", "…undan keyin"), not a noun to put "uchun" after:
  // the value follows it after a colon, as in the explanation.
  figureCheck: tpl("{0}: {1} — {2}: {3} {4}. Bu to'g'rimi?", '{0}: {1} — {2}: {3} {4}. Это верно?'),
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

export const catTitle = (i: number): QuestionLangText => ({
  oz: signCategories[i].title,
  uz: signCategories[i].titleCyr,
  ru: signCategories[i].titleRu,
});
export const signName = (s: Sign): QuestionLangText => ({ oz: s.name, uz: s.nameCyr, ru: s.nameRu });

const RECTANGLE = tpl("to'g'ri to'rtburchak", 'прямоугольник');

/** How each plate shape of the drawings is named. */
const SHAPE_NAMES: Record<string, QuestionLangText> = {
  triangle: tpl('qizil hoshiyali oq uchburchak', 'белый треугольник с красной каймой'),
  'circle-red': tpl('qizil hoshiyali doira', 'круг с красной каймой'),
  'circle-end': tpl('kulrang hoshiyali oq doira', 'белый круг с серой каймой'),
  'circle-blue': tpl("ko'k doira", 'синий круг'),
  square: tpl('kvadrat', 'квадрат'),
  wide: RECTANGLE,
  zone: RECTANGLE,
  service: RECTANGLE,
  plate: RECTANGLE,
};

/** Signs with a plate of their own, by drawing key; a sign in neither table gets no word on its shape. */
const OWN_SHAPE_NAMES: Record<string, QuestionLangText> = {
  '1.3.1': tpl('qiya xoch', 'косой крест'),
  '1.3.2': tpl('qiya xoch', 'косой крест'),
  '1.4.1': RECTANGLE,
  '1.4.2': RECTANGLE,
  '1.4.3': RECTANGLE,
  '1.4.4': RECTANGLE,
  '1.4.5': RECTANGLE,
  '1.4.6': RECTANGLE,
  '1.34.1': RECTANGLE,
  '1.34.2': RECTANGLE,
  '1.34.3': RECTANGLE,
  '2.1': tpl('romb', 'ромб'),
  '2.2': tpl('romb', 'ромб'),
  '2.4': tpl('uchi pastga qaragan qizil hoshiyali oq uchburchak', 'перевёрнутый белый треугольник с красной каймой'),
  '2.5': tpl('qizil sakkizburchak', 'красный восьмиугольник'),
  '3.1': tpl('qizil doira', 'красный круг'),
  '5.26': RECTANGLE,
  '5.27': RECTANGLE,
  '5.28': RECTANGLE,
  '5.29': RECTANGLE,
  '5.32': RECTANGLE,
  '5.33.1': RECTANGLE,
  "To'siq": RECTANGLE,
};

/** The shape of the sign as its drawing shows it, when it has a name. */
export function signShapeName(s: Sign): QuestionLangText | undefined {
  return SHAPE_NAMES[signShape(s)] ?? OWN_SHAPE_NAMES[artKey(s)];
}

/**
 * The sign's group and number, its own shape, then what its group is for. The group note says
 * nothing of shape: the signs of one group do not all share one.
 */
export function signExplanation(s: Sign): QuestionLangText {
  let fact = s.number
    ? fill(T.signFact, s.number, signName(s), catTitle(s.category))
    : fill(T.signFactNoNumber, signName(s), catTitle(s.category));
  const shape = signShapeName(s);
  if (shape) fact = join2(fact, fill(T.signShape, shape), ' ');
  return join2(fact, categoryNotes[s.category]);
}

export function figureOption(f: FigureFact, value = f.value): QuestionLangText {
  return fill(tpl('{0} {1}', '{0} {1}'), value, f.unit);
}

export function figureExplanation(f: FigureFact): QuestionLangText {
  return join2(fill(T.figureFact, f.topic, f.heading, f.label, f.value, f.unit), f.subtitle);
}

/** The yes/no question claiming `shown` as the row's value. */
export function figureCheckText(f: FigureFact, shown: string): QuestionLangText {
  return fill(T.figureCheck, f.topic, f.heading, f.label, shown, f.unit);
}

export function pointsOption(points: number, note?: QuestionLangText): QuestionLangText {
  const o = fill(T.pointsOption, points);
  return note ? join2(o, fill(tpl('({0})', '({0})'), note), ' ') : o;
}

export function penaltyExplanation(p: PenaltyFact): QuestionLangText {
  const note = p.note ? join2(same(''), p.note, ', ') : same('');
  return join2(fill(T.penaltyFact, p.text, lowerFirst(p.levelTitle), p.points, note), T.practical);
}
