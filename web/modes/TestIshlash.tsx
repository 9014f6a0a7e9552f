import { useEffect, useState } from 'react';
import { Check, Play } from 'lucide-react';
import { useAuth } from '../account/AuthProvider';
import { Layout } from '../frame/Layout';
import { Button } from '../shell/kit/button';
import { Card, CardContent } from '../shell/kit/card';
import { cn } from '../shell/kit/cn';
import { PageMeta } from '../shell/PageMeta';
import { CombinedTestInterface, NOT_STORED, RANDOM_TEST_RESULT, TestInterfaceBase } from './testFormsAndResults';
import {
  BANK_FILE,
  COUNT_MINUTES,
  randomTestStateKey,
  readRandomTestMarker,
  writeRandomTestMarker,
  type QuestionCount,
  type RandomTestState,
} from './markers';
import { LanguageButtons, StartHeading, StatTile, type LanguageLabels } from './pickerParts';

const LANGUAGE_LABELS: LanguageLabels = [
  ['uz-lat', 'Lotin'],
  ['uz', 'Кирилл'],
  ['ru', 'Русский'],
];

/** Random tests of 20, 50, 75 or 100 questions over the whole bank. */
export function TestIshlash() {
  const [state, setState] = useState<RandomTestState>(readRandomTestMarker);

  useEffect(() => writeRandomTestMarker(state), [state]);

  const close = () => setState((s) => ({ ...s, testStarted: false, activeSession: null }));

  if (state.testStarted && state.activeSession) {
    return <RandomTest count={state.questionCount} dataSource={'/' + state.activeSession.dataFile} onExit={close} />;
  }

  const start = () =>
    setState((s) => ({
      ...s,
      testStarted: true,
      activeSession: { testStateKey: randomTestStateKey(s.questionCount), dataFile: BANK_FILE },
    }));

  return (
    <Layout>
      <PageMeta title="Test ishlash" description="YHQ imtihon testlari" path="/test-ishlash" />
      <Picker
        count={state.questionCount}
        onCount={(questionCount) => setState((s) => ({ ...s, questionCount }))}
        onStart={start}
      />
    </Layout>
  );
}

function RandomTest({ count, dataSource, onExit }: { count: QuestionCount; dataSource: string; onExit: () => void }) {
  const { user } = useAuth();
  if (count === 20) {
    const variant = user ? RANDOM_TEST_RESULT : NOT_STORED;
    // A form keeps the configuration it was first shown with; a test resumed
    // while the sign-in check still runs starts again over its saved state
    // once the learner is known, so that the result is stored.
    return (
      <TestInterfaceBase
        key={variant}
        onExit={onExit}
        dataSource={dataSource}
        testName="Test (20 ta)"
        questionCount={20}
        timeLimit={1500}
        randomize
        variant={variant}
      />
    );
  }
  return (
    <CombinedTestInterface
      onExit={onExit}
      dataSources={[dataSource]}
      testName={`Test (${count} ta)`}
      questionCount={count}
      timeLimit={COUNT_MINUTES[count] * 60}
      randomize
    />
  );
}

function Picker({
  count,
  onCount,
  onStart,
}: {
  count: QuestionCount;
  onCount: (count: QuestionCount) => void;
  onStart: () => void;
}) {
  const minutes = COUNT_MINUTES[count];
  return (
    <div className="mx-auto max-w-5xl space-y-5 px-5 py-6">
      <div className="flex justify-end rounded-xl border border-border bg-card p-2 shadow-sm">
        <LanguageButtons labels={LANGUAGE_LABELS} className="w-full max-w-md" />
      </div>
      <Card className="overflow-hidden">
        <CardContent className="p-0">
          <div className="flex items-center gap-4 border-b border-border px-6 py-5">
            <StartHeading title="Test ishlash">
              {count} ta tasodifiy savol • {minutes} daqiqa
            </StartHeading>
          </div>
          <div className="grid gap-6 p-6 md:grid-cols-2">
            <div className="space-y-3">
              <p className="text-sm font-semibold text-foreground/80">Savollar sonini tanlang</p>
              <div className="grid grid-cols-2 gap-3">
                {([20, 50] as const).map((n) => (
                  <button
                    key={n}
                    type="button"
                    aria-pressed={n === count}
                    onClick={() => onCount(n)}
                    className={cn(
                      'relative flex flex-col items-center rounded-xl border-2 px-3 py-4 transition-colors focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring',
                      n === count
                        ? 'border-primary bg-primary/10 dark:bg-primary/25'
                        : 'border-border bg-card hover:bg-accent',
                    )}
                  >
                    {n === count ? (
                      <Check
                        className="absolute right-2 top-2 h-5 w-5 rounded-full bg-primary p-0.5 text-primary-foreground"
                        aria-hidden="true"
                      />
                    ) : null}
                    <span className="text-3xl font-bold tabular-nums">{n}</span>
                    <span className="text-sm font-medium">savollar</span>
                    <span className="mt-1 text-xs text-foreground/70">{COUNT_MINUTES[n]} daqiqa</span>
                  </button>
                ))}
              </div>
              <div className="grid grid-cols-2 gap-3">
                {([75, 100] as const).map((n) => (
                  <button
                    key={n}
                    type="button"
                    aria-pressed={n === count}
                    onClick={() => onCount(n)}
                    className={cn(
                      'flex items-center justify-center gap-1.5 rounded-lg border-2 px-3 py-2 text-sm transition-colors focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring',
                      n === count
                        ? 'border-primary bg-primary/10 dark:bg-primary/25'
                        : 'border-border bg-card hover:bg-accent',
                    )}
                  >
                    <span className="font-bold tabular-nums">{n}</span>
                    <span>savol</span>
                    <span className="text-foreground/70">· {COUNT_MINUTES[n]} daq</span>
                  </button>
                ))}
              </div>
            </div>
            <div className="flex flex-col gap-4">
              <div className="grid grid-cols-3 gap-3">
                <StatTile value={count} label="Savollar" />
                <StatTile value={minutes} label="Daqiqa" />
                <StatTile value="90%" label="O'tish" good />
              </div>
              <Button type="button" size="lg" className="h-14 w-full text-base font-semibold" onClick={onStart}>
                <Play aria-hidden="true" />
                Testni boshlash
              </Button>
            </div>
          </div>
        </CardContent>
      </Card>
    </div>
  );
}
