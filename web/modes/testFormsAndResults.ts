// What the mode screens take from the test engine and the results store.
export {
  CombinedTestInterface,
  TestInterfaceBase,
  TopicTestInterface,
  VariantTestInterface,
} from '../engine/TestForms';
export { savedStateKey } from '../engine/savedState';
export {
  FIRST_TICKET,
  LAST_TICKET,
  NOT_STORED,
  RANDOM_TEST_RESULT,
  REAL_EXAM_RESULT,
  useTestResults,
  type VariantStatus,
} from '../engine/results';
