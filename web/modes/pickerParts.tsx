// Pieces the mode pickers share: language buttons, the start heading, figure
// tiles, the home button and the spinner shown while the account check runs.
import type { ReactNode } from 'react';
import { Home, Play } from 'lucide-react';
import { Link } from 'react-router';
import { cn } from '../shell/kit/cn';
import { Spinner } from '../shell/kit/spinner';
import { useLanguage, type InterfaceLanguage } from '../shell/language';

export type LanguageLabels = readonly (readonly [InterfaceLanguage, string])[];

export const NATIVE_LANGUAGE_LABELS: LanguageLabels = [
  ['uz-lat', "O'zbekcha"],
  ['uz', 'Ўзбекча'],
  ['ru', 'Русский'],
];

/** Switches the interface language of the whole program, and so the text form of the next test. */
export function LanguageButtons({ labels, className }: { labels: LanguageLabels; className?: string }) {
  const { language, setLanguage } = useLanguage();
  return (
    <div className={cn('flex gap-2', className)}>
      {labels.map(([code, label]) => {
        const current = code === language;
        return (
          <button
            key={code}
            type="button"
            lang={code === 'ru' ? 'ru' : 'uz'}
            aria-pressed={current}
            onClick={() => setLanguage(code)}
            className={cn(
              'flex-1 rounded-lg border px-3 py-2 text-sm font-semibold transition-colors focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring',
              current
                ? 'border-primary bg-primary text-primary-foreground shadow-sm'
                : 'border-border bg-card text-foreground hover:bg-accent',
            )}
          >
            {label}
          </button>
        );
      })}
    </div>
  );
}

/** A start screen's heading beside the play mark, with its line of figures. */
export function StartHeading({ title, children }: { title: string; children: ReactNode }) {
  return (
    <>
      <span
        className="flex h-12 w-12 shrink-0 items-center justify-center rounded-xl bg-primary text-primary-foreground"
        aria-hidden="true"
      >
        <Play className="h-6 w-6" />
      </span>
      <div>
        <h1 className="text-2xl font-bold tracking-tight">{title}</h1>
        <p className="text-sm text-foreground/70">{children}</p>
      </div>
    </>
  );
}

export function StatTile({ value, label, good = false }: { value: string | number; label: string; good?: boolean }) {
  return (
    <div className="flex flex-col items-center justify-center rounded-xl border border-border bg-muted/60 px-2 py-3 text-center">
      <span
        className={cn(
          'text-2xl font-bold tabular-nums',
          good ? 'text-green-700 dark:text-green-400' : 'text-foreground',
        )}
      >
        {value}
      </span>
      <span className="mt-0.5 text-xs font-medium text-foreground/70">{label}</span>
    </div>
  );
}

export function HomeButton() {
  return (
    <Link
      to="/"
      className="inline-flex h-10 items-center gap-2 rounded-lg border border-border bg-card px-4 text-sm font-semibold text-foreground transition-colors hover:bg-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
    >
      <Home className="h-4 w-4" aria-hidden="true" />
      Bosh sahifa
    </Link>
  );
}

export function AccountCheckSpinner() {
  return (
    <Spinner
      size="lg"
      className="min-h-screen flex-col gap-3 bg-background text-foreground"
      iconClassName="dark:text-primary"
    >
      <span className="text-sm text-foreground/70">Yuklanmoqda...</span>
    </Spinner>
  );
}

/** A fixed text in the three interface languages: Latin Uzbek, Cyrillic Uzbek, Russian. */
export type Texts3 = readonly [string, string, string];

export function pick([latin, cyrillic, russian]: Texts3, language: InterfaceLanguage): string {
  if (language === 'uz-lat') return latin;
  if (language === 'uz') return cyrillic;
  return russian;
}
