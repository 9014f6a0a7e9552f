import { useEffect, useState } from 'react';
import { Play } from 'lucide-react';
import { useAuth } from '../account/AuthProvider';
import { cn } from '../shell/kit/cn';
import { Button } from '../shell/kit/button';
import { useLanguage } from '../shell/language';
import { PageMeta } from '../shell/PageMeta';
import {
  FIRST_TICKET,
  LAST_TICKET,
  useTestResults,
  VariantTestInterface,
  type VariantStatus,
} from './testFormsAndResults';
import { readVariantMarker, writeVariantMarker, type VariantScreenState } from './markers';
import {
  AccountCheckSpinner,
  HomeButton,
  LanguageButtons,
  NATIVE_LANGUAGE_LABELS,
  pick,
  StatTile,
  type Texts3,
} from './pickerParts';

const TICKETS = Array.from({ length: LAST_TICKET - FIRST_TICKET + 1 }, (_, i) => FIRST_TICKET + i);

const PICK_FROM_RIGHT: Texts3 = [
  "O'ng tomondan variant tanlang",
  'Ўнг томондан вариант танланг',
  'Выберите вариант справа',
];
const PICK_A_VARIANT: Texts3 = [
  'Test variantini tanlang',
  'Тест вариантини танланг',
  'Выберите вариант теста для начала',
];

/** The 64 tickets of the bank as examination variants. */
export function Variant() {
  const { isLoading } = useAuth();
  const [state, setState] = useState<VariantScreenState>(readVariantMarker);

  useEffect(() => writeVariantMarker(state), [state]);

  if (isLoading) return <AccountCheckSpinner />;

  if (state.testStarted && state.selectedVariant !== null) {
    return (
      <VariantTestInterface
        variant={state.selectedVariant}
        onExit={() => setState({ testStarted: false, selectedVariant: null })}
      />
    );
  }
  return <Picker onStart={(ticket) => setState({ testStarted: true, selectedVariant: ticket })} />;
}

const TILE: Record<VariantStatus, { plain: string; selected: string }> = {
  success: {
    plain:
      'border-green-600/40 bg-green-100 text-green-900 hover:bg-green-200 dark:border-green-500/60 dark:bg-green-800/60 dark:text-green-50 dark:hover:bg-green-800/80',
    selected: 'border-green-800 bg-green-700 text-white ring-2 ring-green-700/40 dark:bg-green-600',
  },
  failed: {
    plain:
      'border-red-600/40 bg-red-100 text-red-900 hover:bg-red-200 dark:border-red-500/60 dark:bg-red-800/60 dark:text-red-50 dark:hover:bg-red-800/80',
    selected: 'border-red-800 bg-red-700 text-white ring-2 ring-red-700/40 dark:bg-red-600',
  },
  default: {
    plain: 'border-border bg-card text-foreground hover:bg-accent',
    selected: 'border-primary bg-primary text-primary-foreground ring-2 ring-primary/40',
  },
};

function Picker({ onStart }: { onStart: (ticket: number) => void }) {
  const { language, t } = useLanguage();
  const { getVariantStatus } = useTestResults();
  const [selected, setSelected] = useState<number | null>(null);

  const choose = (ticket: number) => {
    if (ticket === selected) onStart(ticket);
    else setSelected(ticket);
  };

  return (
    <div className="flex h-screen bg-background text-foreground">
      <PageMeta
        title="Test variantlari - 64 variant"
        description="Haydovchilik guvohnomasi uchun 64 test varianti."
        path="/variant"
        keywords="test varianti, prava test, imtihon savollari, YHQ test"
      />
      <aside className="flex w-[30%] min-w-[300px] flex-col gap-5 overflow-y-auto border-r border-border bg-card p-6">
        <div>
          <HomeButton />
        </div>
        <div className="space-y-2">
          <p className="text-sm font-semibold text-foreground/80">{t('test.selectLanguage')}</p>
          <LanguageButtons labels={NATIVE_LANGUAGE_LABELS} />
        </div>
        {selected === null ? (
          <div className="flex h-32 items-center justify-center rounded-xl border-2 border-dashed border-border px-4 text-center text-sm text-foreground/70">
            {pick(PICK_FROM_RIGHT, language)}
          </div>
        ) : (
          <div
            className="flex h-32 flex-col items-center justify-center rounded-xl bg-primary/10 dark:bg-primary/25"
            aria-live="polite"
          >
            <span className="text-5xl font-bold tabular-nums">{selected}</span>
            <span className="text-sm font-medium text-foreground/80">
              {t('test.variant')} {selected}
            </span>
          </div>
        )}
        <div className="grid grid-cols-3 gap-3">
          <StatTile value="20" label={t('test.questions')} />
          <StatTile value="25" label={t('test.minutes')} />
          <StatTile value="90%" label={t('test.passingScore')} good />
        </div>
        <Button
          type="button"
          size="lg"
          className="h-12 w-full text-base font-semibold"
          disabled={selected === null}
          onClick={() => selected !== null && onStart(selected)}
        >
          <Play aria-hidden="true" />
          {selected === null ? t('test.selectVariantFirst') : t('test.startTest')}
        </Button>
        <div className="rounded-xl border border-border bg-muted/60 p-4 text-sm">
          <p className="mb-2 font-semibold">{t('test.instructions')}</p>
          <ul className="list-disc space-y-1 pl-5 text-foreground/80">
            <li>{t('test.instruction1')}</li>
            <li>{t('test.instruction2')}</li>
          </ul>
        </div>
      </aside>
      <main className="flex-1 overflow-y-auto p-6">
        <h1 className="text-2xl font-bold tracking-tight">{t('test.selectVariant')}</h1>
        <p className="mb-5 text-sm text-foreground/70">{pick(PICK_A_VARIANT, language)}</p>
        <div className="grid grid-cols-10 gap-2">
          {TICKETS.map((ticket) => {
            const status = getVariantStatus(ticket);
            const isSelected = ticket === selected;
            return (
              <button
                key={ticket}
                type="button"
                aria-pressed={isSelected}
                data-status={status}
                onClick={() => choose(ticket)}
                className={cn(
                  'flex aspect-square items-center justify-center rounded-lg border text-lg font-bold tabular-nums transition-colors focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring',
                  isSelected ? TILE[status].selected : TILE[status].plain,
                )}
              >
                {ticket}
              </button>
            );
          })}
        </div>
        <div className="mt-5 flex items-center gap-6 text-sm text-foreground/80">
          <span className="flex items-center gap-2">
            <span className="h-4 w-4 rounded bg-green-600" aria-hidden="true" />
            ≥18/20
          </span>
          <span className="flex items-center gap-2">
            <span className="h-4 w-4 rounded bg-red-600" aria-hidden="true" />
            {'<18/20'}
          </span>
        </div>
      </main>
    </div>
  );
}
