// What the mode screens take from the test engine and the results store.
// Until those land this module stands in for them with the same names.
import type { ReactNode } from 'react';
import { REAL_EXAM_RESULT, type ResultNumber } from '../engine/results';

export {
  FIRST_TICKET,
  LAST_TICKET,
  NOT_STORED,
  RANDOM_TEST_RESULT,
  REAL_EXAM_RESULT,
  useTestResults,
  type VariantStatus,
} from '../engine/results';

const PREFIX = 'testState_';
export const savedStateKey = {
  base: (dataSource: string, questionCount: number, variant: ResultNumber = 0) =>
    variant === REAL_EXAM_RESULT
      ? `${PREFIX}realImtihon_${dataSource}_${questionCount}`
      : `${PREFIX}base_${dataSource}_${questionCount}`,
  combined: (questionCount: number) => `${PREFIX}combined_${questionCount}`,
  variant: (ticket: number) => `${PREFIX}variant_${ticket}`,
  topic: (topicId: string) => `${PREFIX}mavzuli_${topicId}`,
};

export interface TestScreenConfig {
  onExit: () => void;
  dataSource: string;
  testName: string;
  questionCount?: number;
  timeLimit?: number;
  randomize?: boolean;
  imagePrefix?: string;
  variant?: ResultNumber;
}
export interface CombinedTestConfig {
  onExit: () => void;
  dataSources: string[];
  testName: string;
  questionCount?: number;
  timeLimit?: number;
  randomize?: boolean;
  imagePrefix?: string;
}
export interface VariantTestConfig {
  onExit: () => void;
  variant: number;
}
export interface TopicTestConfig {
  onExit: () => void;
  topicId: string;
  topicName: string;
}

function Stand({ title, onExit, children }: { title: string; onExit: () => void; children?: ReactNode }) {
  return (
    <div className="p-8" data-testid="engine-form">
      <h1>{title}</h1>
      {children}
      <button type="button" onClick={onExit}>
        Exit
      </button>
    </div>
  );
}

export function TestInterfaceBase(c: TestScreenConfig) {
  return <Stand title={c.testName} onExit={c.onExit}>{`${c.dataSource} ${c.questionCount} ${c.timeLimit} ${c.variant}`}</Stand>;
}
export function CombinedTestInterface(c: CombinedTestConfig) {
  return <Stand title={c.testName} onExit={c.onExit}>{`${c.dataSources.join()} ${c.questionCount} ${c.timeLimit}`}</Stand>;
}
export function VariantTestInterface(c: VariantTestConfig) {
  return <Stand title={`Variant ${c.variant}`} onExit={c.onExit} />;
}
export function TopicTestInterface(c: TopicTestConfig) {
  return <Stand title={c.topicName} onExit={c.onExit}>{c.topicId}</Stand>;
}
