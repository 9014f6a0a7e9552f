// The facts the sample questions are built from, flattened from the program's own reference tables and sign list.
import { penaltyLevels } from '../../web/reference/avtodromJarimalari';
import { yodlashRaqamlari } from '../../web/reference/yodlashRaqamlari';
import type { QuestionLangText } from '../../web/bank/types';
import { loadSigns, type Sign, type SignCategory } from '../lib/signs';
import { toCyrillic } from '../lib/translit';

export interface FigureFact {
  topicId: string;
  accent: string;
  topic: QuestionLangText;
  subtitle: QuestionLangText;
  heading: QuestionLangText;
  label: QuestionLangText;
  value: string;
  unit: QuestionLangText;
}

export interface PenaltyFact {
  no: number;
  points: number;
  level: string;
  levelTitle: QuestionLangText;
  text: QuestionLangText;
  note?: QuestionLangText;
}

export const figures: FigureFact[] = yodlashRaqamlari.flatMap((t) =>
  t.groups.flatMap((g) =>
    g.rows.map((r) => ({
      topicId: t.id,
      accent: t.accent,
      topic: t.title,
      subtitle: t.subtitle,
      heading: g.heading,
      label: r.label,
      value: r.value,
      unit: r.unit,
    })),
  ),
);

export const penalties: PenaltyFact[] = penaltyLevels.flatMap((l) =>
  l.items.map((i) => ({ no: i.no, points: i.points, level: l.level, levelTitle: l.title, text: i.text, note: i.note })),
);

export const signCategories: SignCategory[] = loadSigns();
export const signs: Sign[] = signCategories.flatMap((c) => c.signs);

/** What each sign group is for, stated in every explanation of a sign question; not its shape, which differs within a group. */
export const categoryNotes: QuestionLangText[] = [
  {
    oz: "Ogohlantiruvchi belgilar haydovchini oldindagi xavfli yo'l qismi haqida ogohlantiradi.",
    ru: 'Предупреждающие знаки информируют водителя о приближении к опасному участку дороги.',
  },
  {
    oz: "Imtiyoz belgilari chorrahalar, qatnov qismlarining kesishgan joylari va yo'lning tor qismlaridan o'tish navbatini belgilaydi.",
    ru: 'Знаки приоритета устанавливают очерёдность проезда перекрёстков, пересечений проезжих частей и узких участков дороги.',
  },
  {
    oz: "Ta'qiqlovchi belgilar harakatlanishning muayyan cheklovlarini joriy etadi yoki bekor qiladi.",
    ru: 'Запрещающие знаки вводят или отменяют определённые ограничения движения.',
  },
  {
    oz: "Buyuruvchi belgilar harakatlanishning majburiy yo'nalishini yoki tartibini belgilaydi.",
    ru: 'Предписывающие знаки устанавливают обязательное направление или порядок движения.',
  },
  {
    oz: 'Axborot-ishora belgilari harakatlanishning alohida tartiblarini joriy etadi yoki bekor qiladi hamda aholi punktlari va boshqa obyektlar haqida xabar beradi.',
    ru: 'Информационно-указательные знаки вводят или отменяют особые режимы движения, а также информируют о населённых пунктах и других объектах.',
  },
  {
    oz: "Servis belgilari tegishli xizmat ko'rsatish obyektlarining joylashuvi haqida xabar beradi.",
    ru: 'Знаки сервиса информируют о расположении соответствующих объектов обслуживания.',
  },
  {
    oz: "Qo'shimcha axborot belgilari (lavhachalar) o'zi bilan birga qo'llanilgan belgilarning amal qilishini aniqlashtiradi yoki cheklaydi.",
    ru: 'Знаки дополнительной информации (таблички) уточняют или ограничивают действие знаков, с которыми они применены.',
  },
].map((t) => ({ ...t, uz: toCyrillic(t.oz) }));
