import { useEffect, useState } from 'react';
import { Play } from 'lucide-react';
import { useAuth } from '../account/AuthProvider';
import { useTheme } from '../shell/display/theme';
import { Layout } from '../frame/Layout';
import { Button } from '../shell/kit/button';
import { cn } from '../shell/kit/cn';
import { useLanguage } from '../shell/language';
import { PageMeta } from '../shell/PageMeta';
import { TopicTestInterface } from './testFormsAndResults';
import { readTopicMarker, topicMarkerKey, writeTopicMarker, type TopicScreenState } from './markers';
import {
  AccountCheckSpinner,
  HomeButton,
  LanguageButtons,
  NATIVE_LANGUAGE_LABELS,
  pick,
  StatTile,
  type Texts3,
} from './pickerParts';
import { findTopic, topicName, TOPICS } from './topics';

const TEXT = {
  chosen: ['Tanlangan mavzu', 'Танланган мавзу', 'Выбранная тема'],
  pickFromRight: ["O'ng tomondan mavzu tanlang", 'Ўнг томондан мавзу танланг', 'Выберите тему справа'],
  heading: ['Mavzuli testlar', 'Мавзули тестлар', 'Тематические тесты'],
  subline: ["Mavzu bo'yicha bilimingizni sinang", 'Мавзу бўйича билимингизни синанг', 'Проверьте свои знания по темам'],
} satisfies Record<string, Texts3>;

/** Topic tests: every question of one topic in file order, 60 minutes. */
export function MavzuliTestlar() {
  const { user, isLoading } = useAuth();
  if (isLoading) return <AccountCheckSpinner />;
  // Each account state has its own marker; another state means another screen.
  const markerKey = topicMarkerKey(user?.id);
  return <TopicScreen key={markerKey} markerKey={markerKey} />;
}

function TopicScreen({ markerKey }: { markerKey: string }) {
  const { language } = useLanguage();
  const [state, setState] = useState<TopicScreenState>(() => readTopicMarker(markerKey));

  useEffect(() => writeTopicMarker(markerKey, state), [markerKey, state]);

  const topic = state.selectedTopic === null ? undefined : findTopic(state.selectedTopic);
  if (state.testStarted && topic) {
    return (
      <TopicTestInterface
        topicId={topic.id}
        topicName={topicName(topic, language)}
        onExit={() => setState({ testStarted: false, selectedTopic: null })}
      />
    );
  }

  const start = () => setState((s) => ({ ...s, testStarted: s.selectedTopic !== null }));
  const choose = (id: string) => {
    if (id === state.selectedTopic) start();
    else setState({ testStarted: false, selectedTopic: id });
  };

  return (
    <Layout>
      <Picker selectedId={topic?.id ?? null} onChoose={choose} onStart={start} />
    </Layout>
  );
}

function Picker({
  selectedId,
  onChoose,
  onStart,
}: {
  selectedId: string | null;
  onChoose: (id: string) => void;
  onStart: () => void;
}) {
  const { language } = useLanguage();
  const { isDark } = useTheme();
  const selected = selectedId === null ? undefined : findTopic(selectedId);

  return (
    <div className={cn('flex h-screen text-foreground', isDark ? 'bg-background' : 'bg-slate-50')}>
      <PageMeta
        title="Mavzuli testlar - YHQ bo'yicha mavzular"
        description="Yo'l harakati qoidalari bo'yicha mavzuli testlar. Belgilar, chorrahalar, tezlik va boshqa mavzular bo'yicha bilimlaringizni sinang."
        path="/mavzuli"
        keywords="mavzuli test, YHQ mavzulari, yo'l qoidalari, chorrahalar, tezlik qoidalari"
      />
      <aside className="flex w-[30%] min-w-[300px] flex-col gap-5 overflow-y-auto border-r border-border bg-card p-6">
        <div>
          <HomeButton />
        </div>
        <div className="space-y-2">
          <p className="text-sm font-semibold text-foreground/80">Til tanlash</p>
          <LanguageButtons labels={NATIVE_LANGUAGE_LABELS} />
        </div>
        {selected ? (
          <div
            className="flex min-h-32 flex-col items-center justify-center gap-1 rounded-xl bg-primary/10 p-4 text-center dark:bg-primary/25"
            aria-live="polite"
          >
            <span className="text-lg font-bold leading-snug">{topicName(selected, language)}</span>
            <span className="text-sm text-foreground/70">{pick(TEXT.chosen, language)}</span>
          </div>
        ) : (
          <div className="flex min-h-32 items-center justify-center rounded-xl border-2 border-dashed border-border px-4 text-center text-sm text-foreground/70">
            {pick(TEXT.pickFromRight, language)}
          </div>
        )}
        <div className="grid grid-cols-3 gap-3">
          <StatTile value="∞" label="Savollar" />
          <StatTile value="60" label="daqiqa" />
          <StatTile value="90%" label="O'tish balli" good />
        </div>
        <Button
          type="button"
          size="lg"
          className="h-12 w-full text-base font-semibold"
          disabled={!selected}
          onClick={onStart}
        >
          <Play aria-hidden="true" />
          {selected ? 'Testni boshlash' : 'Mavzuni tanlang'}
        </Button>
        <div className="rounded-xl border border-border bg-muted/60 p-4 text-sm">
          <p className="mb-2 font-semibold">Ko'rsatmalar</p>
          <ul className="list-disc space-y-1 pl-5 text-foreground/80">
            <li>Mavzu bo'yicha barcha savollar beriladi</li>
            <li>Har bir savol uchun javob tanlang</li>
            <li>Test tugagach natijani ko'ring</li>
          </ul>
        </div>
      </aside>
      <main className="flex-1 overflow-y-auto p-6">
        <h1 className="text-2xl font-bold tracking-tight">{pick(TEXT.heading, language)}</h1>
        <p className="mb-5 text-sm text-foreground/70">{pick(TEXT.subline, language)}</p>
        <div className="grid grid-cols-2 gap-2">
          {TOPICS.map((entry) => {
            const isSelected = entry.id === selectedId;
            return (
              <button
                key={entry.id}
                type="button"
                aria-pressed={isSelected}
                onClick={() => onChoose(entry.id)}
                className={cn(
                  'rounded-lg border px-4 py-3 text-left text-sm font-medium transition-colors focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring',
                  isSelected
                    ? 'border-primary bg-primary text-primary-foreground shadow-sm'
                    : 'border-border bg-card text-foreground hover:bg-accent',
                )}
              >
                {topicName(entry, language)}
              </button>
            );
          })}
        </div>
      </main>
    </div>
  );
}
