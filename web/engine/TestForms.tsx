// The four engine forms a mode shows in place of its picker. Each is a row of
// the forms table run by the same engine and screens.
import { useState } from 'react';
import { useAuth } from '../account/AuthProvider';
import { useLanguage } from '../shell/language';
import { recordAnswers } from './questionState';
import { useTestResults } from './results';
import {
  formsTable,
  type CombinedTestConfig,
  type FormRow,
  type TestScreenConfig,
  type TopicTestConfig,
  type VariantTestConfig,
} from './formsTable';
import { LoadingScreen, ProblemScreen } from './StatusScreens';
import { TestResultsScreen } from './TestResultsScreen';
import { TestScreen } from './TestScreen';
import type { RunDeps } from './testRun';
import { useTestEngine } from './useTestEngine';

export type { TestScreenConfig, CombinedTestConfig, VariantTestConfig, TopicTestConfig } from './formsTable';

type SaveResult = NonNullable<RunDeps['saveTestResult']>;

function EngineForm({
  row,
  onExit,
  saveTestResult,
}: {
  row: FormRow;
  onExit: () => void;
  saveTestResult?: SaveResult;
}) {
  const { t, questionLang } = useLanguage();
  const { user } = useAuth();
  const engine = useTestEngine(row, {
    questionLang,
    isSignedIn: () => !!user,
    saveTestResult,
    recordAnswers: row.handOn === 'signedIn' ? recordAnswers : undefined,
  });
  const { state, result, run } = engine;

  if (result) {
    return (
      <TestResultsScreen
        totalQuestions={result.total}
        correctAnswers={result.correct}
        incorrectAnswers={result.incorrect}
        timeTaken={result.timeTaken}
        subtitle={row.ticket !== null ? `${t('test.variant')} ${row.ticket}` : row.title(t)}
        onBackToHome={onExit}
        onTryAgain={run.tryAgain}
      />
    );
  }
  if (state.loading) return <LoadingScreen label={row.title(t)} />;
  if (state.error) return <ProblemScreen error={state.error} onExit={onExit} />;
  if (state.questions[state.currentQuestion - 1]) return <TestScreen row={row} engine={engine} onExit={onExit} />;
  return <ProblemScreen error={null} onExit={onExit} />;
}

/** Forms that hand results on hold their own instance of the results store. */
function StoredEngineForm(props: { row: FormRow; onExit: () => void }) {
  const { saveTestResult } = useTestResults();
  return <EngineForm {...props} saveTestResult={saveTestResult} />;
}

// A form runs the configuration it was first shown with.
const useRow = (make: () => FormRow) => useState(make)[0];

export function TestInterfaceBase(config: TestScreenConfig) {
  const row = useRow(() => formsTable.base(config));
  return <StoredEngineForm row={row} onExit={config.onExit} />;
}

export function CombinedTestInterface(config: CombinedTestConfig) {
  const row = useRow(() => formsTable.combined(config));
  return <EngineForm row={row} onExit={config.onExit} />;
}

export function VariantTestInterface(config: VariantTestConfig) {
  const row = useRow(() => formsTable.variant(config));
  return <StoredEngineForm row={row} onExit={config.onExit} />;
}

export function TopicTestInterface(config: TopicTestConfig) {
  const row = useRow(() => formsTable.topic(config));
  return <StoredEngineForm row={row} onExit={config.onExit} />;
}
