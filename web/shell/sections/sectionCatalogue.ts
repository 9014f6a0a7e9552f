import {
  Bookmark,
  Brain,
  CircleX,
  Hash,
  Search,
  Signpost,
  Timer,
  TrafficCone,
  TriangleAlert,
  type LucideIcon,
} from 'lucide-react';
import type { MessageKey } from '../language';

export type AccentColour = 'rose' | 'amber' | 'sky' | 'violet' | 'emerald' | 'cyan' | 'orange' | 'indigo' | 'teal';

/** Icon chip look per accent: the colour at alpha 0x1a behind, the full colour for the icon; same in both themes. */
export const accentClasses: Record<AccentColour, string> = {
  rose: 'bg-[#f43f5e1a] text-[#f43f5e]',
  amber: 'bg-[#f59e0b1a] text-[#f59e0b]',
  sky: 'bg-[#0ea5e91a] text-[#0ea5e9]',
  violet: 'bg-[#8b5cf61a] text-[#8b5cf6]',
  emerald: 'bg-[#10b9811a] text-[#10b981]',
  cyan: 'bg-[#06b6d41a] text-[#06b6d4]',
  orange: 'bg-[#f973161a] text-[#f97316]',
  indigo: 'bg-[#6366f11a] text-[#6366f1]',
  teal: 'bg-[#14b8a61a] text-[#14b8a6]',
};

export interface SectionEntry {
  to: string;
  titleKey: MessageKey;
  descKey: MessageKey;
  icon: LucideIcon;
  accent: AccentColour;
  requiresAuth?: boolean;
}

export const SectionCatalogue: readonly SectionEntry[] = [
  {
    to: '/xatolar-testi',
    titleKey: 'sections.xatolarTesti',
    descKey: 'sections.xatolarTestiDesc',
    icon: Brain,
    accent: 'rose',
  },
  {
    to: '/xatolarim',
    titleKey: 'sections.xatolarim',
    descKey: 'sections.xatolarimDesc',
    icon: CircleX,
    accent: 'amber',
  },
  {
    to: '/saqlangan',
    titleKey: 'sections.saqlangan',
    descKey: 'sections.saqlanganDesc',
    icon: Bookmark,
    accent: 'violet',
    requiresAuth: true,
  },
  { to: '/qidirish', titleKey: 'sections.qidirish', descKey: 'sections.qidirishDesc', icon: Search, accent: 'cyan' },
  {
    to: '/belgilar',
    titleKey: 'sections.belgilar',
    descKey: 'sections.belgilarDesc',
    icon: Signpost,
    accent: 'emerald',
  },
  {
    to: '/avtodrom',
    titleKey: 'sections.avtodrom',
    descKey: 'sections.avtodromDesc',
    icon: TrafficCone,
    accent: 'amber',
  },
  {
    to: '/yodlash-kerak',
    titleKey: 'sections.yodlashKerak',
    descKey: 'sections.yodlashKerakDesc',
    icon: Hash,
    accent: 'indigo',
  },
  {
    to: '/qiyin-savollar',
    titleKey: 'sections.qiyinSavollar',
    descKey: 'sections.qiyinSavollarDesc',
    icon: TriangleAlert,
    accent: 'amber',
  },
];

const pick = (to: string) => SectionCatalogue.find((entry) => entry.to === to)!;

/** The home screen's short list: the real examination (listed nowhere else), then two catalogue entries. */
export const HomeSections: readonly SectionEntry[] = [
  {
    to: '/real-imtihon',
    titleKey: 'sections.realImtihon',
    descKey: 'sections.realImtihonDesc',
    icon: Timer,
    accent: 'emerald',
  },
  pick('/xatolar-testi'),
  pick('/qiyin-savollar'),
];
