import { Link } from 'react-router';
import { ChevronRight, Lock } from 'lucide-react';
import { cn } from '../kit/cn';
import { useLanguage } from '../language';
import { accentClasses, type SectionEntry } from './sectionCatalogue';

export interface SectionGridProps {
  items: readonly SectionEntry[];
  /** Counts by route path. */
  badges?: Readonly<Record<string, number | undefined>>;
  /** Without it no entry is shown as locked. */
  signedIn?: boolean;
  showDescription?: boolean;
}

export function SectionGrid({ items, badges, signedIn = true, showDescription = false }: SectionGridProps) {
  const { t } = useLanguage();
  return (
    <ul className={cn('grid grid-cols-1 gap-3 sm:grid-cols-2', !showDescription && 'lg:grid-cols-3')}>
      {items.map((item) => {
        const Icon = item.icon;
        return (
          <li key={item.to}>
            <Link
              to={item.to}
              className="group flex h-full items-center gap-3 rounded-xl border bg-card p-4 text-card-foreground shadow-sm transition-all hover:-translate-y-0.5 hover:border-primary hover:shadow-md focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2 focus-visible:ring-offset-background"
            >
              <span
                aria-hidden="true"
                className={cn(
                  'flex h-10 w-10 shrink-0 items-center justify-center rounded-lg',
                  accentClasses[item.accent],
                )}
              >
                <Icon className="h-5 w-5" />
              </span>
              <span className="min-w-0 flex-1">
                <span className="block truncate font-semibold">{t(item.titleKey)}</span>
                {showDescription ? (
                  <span className="mt-0.5 block text-sm text-muted-foreground">{t(item.descKey)}</span>
                ) : null}
              </span>
              <SectionMarker item={item} count={badges?.[item.to]} signedIn={signedIn} />
              <ChevronRight
                aria-hidden="true"
                className="h-4 w-4 shrink-0 text-muted-foreground transition-transform group-hover:translate-x-0.5"
              />
            </Link>
          </li>
        );
      })}
    </ul>
  );
}

function SectionMarker({ item, count, signedIn }: { item: SectionEntry; count?: number; signedIn: boolean }) {
  const { t } = useLanguage();
  if (item.requiresAuth && !signedIn) {
    return (
      <span role="img" aria-label={t('sections.locked')} className="shrink-0 text-muted-foreground">
        <Lock className="h-4 w-4" aria-hidden="true" />
      </span>
    );
  }
  if (!count) return null;
  return (
    <span
      role="img"
      aria-label={`${count} ta`}
      className="shrink-0 rounded-full bg-primary px-2 py-0.5 text-xs font-semibold text-primary-foreground"
    >
      {count > 99 ? '99+' : count}
    </span>
  );
}
