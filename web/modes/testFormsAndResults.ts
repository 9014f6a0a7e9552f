// What the mode screens take from the test engine and the results store.
export {
  CombinedTestInterface,
  TestInterfaceBase,
  TopicTestInterface,
  VariantTestInterface,
} from '../engine/TestForms';
export { savedStateKey } from '../engine/savedState';
export {
  DIFFICULT_BLOCK_RESULT,
  FIRST_TICKET,
  LAST_TICKET,
  MISTAKES_TEST_RESULT,
  NOT_STORED,
  RANDOM_TEST_RESULT,
  REAL_EXAM_RESULT,
  useTestResults,
  type VariantStatus,
} from '../engine/results';
