// Look of the memorisation topics: pictures from the icon set and the value
// badges in the topic's accent, dark enough on their tint for small text.
import { Ban, CircleDashed, Gauge, Link, Package, Ruler, Timer, TriangleAlert, Wrench, type LucideIcon } from "lucide-react";
import type { AccentColour, MemoriseIcon } from "./yodlashRaqamlari";

export const memoriseIcons: Record<MemoriseIcon, LucideIcon> = {
  gauge: Gauge,
  timer: Timer,
  ban: Ban,
  "triangle-alert": TriangleAlert,
  ruler: Ruler,
  package: Package,
  link: Link,
  "circle-dashed": CircleDashed,
  wrench: Wrench,
};

export const valueBadgeClasses: Record<AccentColour, string> = {
  rose: "bg-rose-100 text-rose-800 dark:bg-rose-500/20 dark:text-rose-200",
  amber: "bg-amber-100 text-amber-900 dark:bg-amber-500/20 dark:text-amber-200",
  sky: "bg-sky-100 text-sky-900 dark:bg-sky-500/20 dark:text-sky-200",
  violet: "bg-violet-100 text-violet-800 dark:bg-violet-500/20 dark:text-violet-200",
  emerald: "bg-emerald-100 text-emerald-900 dark:bg-emerald-500/20 dark:text-emerald-200",
  cyan: "bg-cyan-100 text-cyan-900 dark:bg-cyan-500/20 dark:text-cyan-200",
  orange: "bg-orange-100 text-orange-900 dark:bg-orange-500/20 dark:text-orange-200",
  indigo: "bg-indigo-100 text-indigo-800 dark:bg-indigo-500/20 dark:text-indigo-200",
  teal: "bg-teal-100 text-teal-900 dark:bg-teal-500/20 dark:text-teal-200",
};
