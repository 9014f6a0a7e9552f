// One run of a test on any engine form, outside React: loading, answers,
// moves, the single pending step, the countdown, the saved state, finishing
// and try again. The form's row of the forms table supplies everything that
// differs; screens read snapshots and call the actions.
import type { TestQuestion } from '../bank/types';
import type { QuestionLanguage } from '../shell/language';
import { readStored, writeStored } from '../shell/storage';
import {
  answeredCount,
  emptySheet,
  recordAnswer,
  score,
  takeUpSheet,
  timeTaken,
  type AnswerSheet,
} from './answerSheet';
import { TICK_MS } from './clock';
import {
  chooseSelection,
  isQuestionRecord,
  isStoredList,
  isStoredQuestion,
  questionsOf,
  type FormRow,
} from './formsTable';
import { AUTO_ADVANCE_DELAY, createPendingStep, FINISH_DELAY, SwipeTracker } from './pendingStep';
import { getRemainingTime, getStartedAt, readSavedRun, SavedStateWriter } from './savedState';

export const AUTO_ADVANCE_KEY = 'autoAdvance';

export interface RunState extends AnswerSheet {
  questions: TestQuestion[];
  /** Base and combined forms: the records behind the questions. */
  selection: unknown[] | null;
  remaining: number;
  startedAt: number;
  loading: boolean;
  /** A message key or the failure's own text. */
  error: string | null;
  finished: boolean;
  /** The text form the questions are shown in. */
  lang: QuestionLanguage;
  autoAdvance: boolean;
  finishDialogOpen: boolean;
  pictureUrl: string | null;
  inFullScreen: boolean;
}

export interface RunDeps {
  questionLang: QuestionLanguage;
  /** Read when a base-form run finishes. */
  isSignedIn: () => boolean;
  saveTestResult?: (variant: number, correct: number, total: number, seconds: number) => Promise<unknown>;
  recordAnswers?: (outcomes: { globalId: string; isCorrect: boolean }[]) => Promise<unknown>;
}

const ANSWER_KEYS = ['F1', 'F2', 'F3', 'F4', 'F5'];
const SUPPRESSED_KEYS = new Set(['F1', 'F2', 'F3', 'F4', 'ArrowLeft', 'ArrowRight']);
// A change of any of these is written to the saved state.
const WRITTEN: (keyof RunState)[] = [
  'questions',
  'selection',
  'currentQuestion',
  'selectedAnswers',
  'correctAnswers',
  'revealedQuestions',
  'remaining',
  'finished',
  'lang',
  'startedAt',
];

export const isRunning = (s: RunState) => !s.finished && !s.loading && s.questions.length > 0;

const ignore = (p: unknown) => {
  if (p instanceof Promise) p.catch(() => undefined);
};

const fullScreenElement = () => (typeof document === 'undefined' ? null : document.fullscreenElement);

export class TestRun {
  private state: RunState;
  /** What the screens draw: the state as of its last change other than the clock's. */
  private view: RunState;
  private readonly listeners = new Set<() => void>();
  private readonly clockListeners = new Set<() => void>();
  private readonly saved: SavedStateWriter;
  private readonly pending = createPendingStep();
  readonly swipe = new SwipeTracker();
  private countdown: ReturnType<typeof setInterval> | null = null;
  private handedOn = false;
  private mounted = false;

  constructor(
    readonly row: FormRow,
    private deps: RunDeps,
  ) {
    this.state = {
      ...emptySheet(),
      questions: [],
      selection: null,
      remaining: getRemainingTime(row.stateKey, row.timeLimit),
      startedAt: getStartedAt(row.stateKey),
      loading: true,
      error: null,
      finished: false,
      lang: deps.questionLang,
      autoAdvance: readStored(AUTO_ADVANCE_KEY) === 'true',
      finishDialogOpen: false,
      pictureUrl: null,
      inFullScreen: !!fullScreenElement(),
    };
    this.view = this.state;
    this.saved = new SavedStateWriter(row.stateKey);
  }

  setDeps(deps: RunDeps): void {
    this.deps = deps;
  }

  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  /** Changes of everything but the clock; a tick alone leaves this snapshot as it is. */
  getSnapshot = () => this.view;

  /** The header clock follows the countdown on its own, so a tick redraws nothing else. */
  subscribeClock = (listener: () => void) => {
    this.clockListeners.add(listener);
    return () => void this.clockListeners.delete(listener);
  };

  getRemaining = () => this.state.remaining;

  private set(change: Partial<RunState>): void {
    const before = this.state;
    this.state = { ...before, ...change };
    const now = this.state;
    if (now.questions.length > 0 && !now.finished && WRITTEN.some((k) => before[k] !== now[k])) this.write();
    if ((Object.keys(change) as (keyof RunState)[]).some((k) => k !== 'remaining' && before[k] !== now[k])) {
      this.view = now;
      for (const listener of this.listeners) listener();
    }
    if (before.remaining !== now.remaining) for (const listener of this.clockListeners) listener();
    // The clock reaching zero finishes a loaded, non-empty run.
    if (now.remaining === 0 && isRunning(now)) this.finish();
  }

  private write(): void {
    const s = this.state;
    const keeps = this.row.keepsRecords;
    this.saved.write({
      rawQuestions: keeps ? s.selection : undefined,
      questions: keeps ? undefined : s.questions,
      currentQuestion: s.currentQuestion,
      selectedAnswers: s.selectedAnswers,
      correctAnswers: s.correctAnswers,
      revealedQuestions: s.revealedQuestions,
      remaining: s.remaining,
      startedAt: s.startedAt,
      lang: s.lang,
    });
  }

  private readonly onKey = (e: KeyboardEvent) => {
    const running = isRunning(this.state);
    if (SUPPRESSED_KEYS.has(e.key) || (e.key === 'F5' && running)) e.preventDefault();
    if (!running) return;
    const s = this.state;
    const slot = ANSWER_KEYS.indexOf(e.key);
    if (slot >= 0) {
      const option = s.questions[s.currentQuestion - 1]?.answers[slot];
      if (option) this.answer(option.id);
    } else if (e.key === 'ArrowLeft') this.previous();
    else if (e.key === 'ArrowRight') this.next();
  };

  private readonly onFullScreen = () => this.set({ inFullScreen: !!fullScreenElement() });

  /** The form appears: keys, full-screen changes, the countdown and the first load. */
  mount(): void {
    this.mounted = true;
    window.addEventListener('keydown', this.onKey);
    if (this.row.fullScreen) document.addEventListener('fullscreenchange', this.onFullScreen);
    this.startCountdown();
    void this.load();
  }

  unmount(): void {
    this.mounted = false;
    window.removeEventListener('keydown', this.onKey);
    document.removeEventListener('fullscreenchange', this.onFullScreen);
    this.stopCountdown();
    this.pending.cancel();
    this.swipe.dispose();
  }

  private startCountdown(): void {
    this.stopCountdown();
    this.countdown = setInterval(() => this.set({ remaining: Math.max(0, this.state.remaining - 1) }), TICK_MS);
  }

  private stopCountdown(): void {
    if (this.countdown !== null) clearInterval(this.countdown);
    this.countdown = null;
  }

  private async load(): Promise<void> {
    const row = this.row;
    this.set({ loading: true, error: null });
    const lang = this.deps.questionLang;
    try {
      const source = await row.load(lang);
      if (!this.mounted) return;
      let questions: TestQuestion[];
      let selection: unknown[] | null = null;
      const saved = readSavedRun(row.stateKey);
      let takeUp: boolean;
      if (source.kind === 'records') {
        if (source.records.length === 0) throw new Error('test.noQuestionsFound');
        selection = chooseSelection(row, source.records, saved?.rawQuestions, this.state.selection);
        questions = questionsOf(row, selection, lang);
        takeUp = Array.isArray(saved?.rawQuestions)
          ? isStoredList(saved.rawQuestions, row.questionCount, isQuestionRecord)
          : isStoredList(saved?.questions, row.questionCount, isStoredQuestion);
      } else {
        questions = source.questions;
        if (questions.length === 0) throw new Error('test.noQuestionsFound');
        takeUp = Array.isArray(saved?.questions) && saved.questions.length === questions.length;
      }
      let sheet = emptySheet();
      if (saved && takeUp) {
        try {
          sheet = takeUpSheet(saved, questions, lang);
        } catch (failure) {
          if (row.kind === 'topic') console.warn('Error restoring test state:', failure);
          takeUp = false;
        }
      }
      const clock: Partial<RunState> = {};
      if (saved && takeUp) this.saved.resume(saved);
      if (saved && !takeUp) {
        // A state this run does not take up must not lend it its clock either.
        this.saved.clear();
        clock.remaining = row.timeLimit;
        clock.startedAt = Date.now();
      }
      this.set({ questions, selection, lang, ...sheet, ...clock, loading: false });
    } catch (failure) {
      console.error('Error fetching test data:', failure);
      if (!this.mounted) return;
      const message = failure instanceof Error && failure.message ? failure.message : 'test.errorLoadingData';
      this.set({ error: message, loading: false });
    }
  }

  private async newSelection(): Promise<void> {
    this.set({ loading: true });
    const lang = this.deps.questionLang;
    try {
      const source = await this.row.load(lang);
      if (!this.mounted || source.kind !== 'records') return;
      const selection = source.records.length === 0 ? [] : chooseSelection(this.row, source.records, null, null);
      this.set({ selection, questions: questionsOf(this.row, selection, lang), lang });
    } catch {
      // The run starts again on the questions it had.
    } finally {
      if (this.mounted) this.set({ loading: false });
    }
  }

  private leaveFullScreen(): void {
    if (!fullScreenElement()) return;
    try {
      ignore(document.exitFullscreen());
    } catch {
      // Refused by the web view: nothing to do.
    }
  }

  private handOn(): void {
    if (this.handedOn) return;
    this.handedOn = true;
    const { row, state: s } = this;
    const { saveTestResult, recordAnswers, isSignedIn } = this.deps;
    if (row.handOn === 'never') return;
    if (row.handOn === 'signedIn') {
      if (!isSignedIn() || row.resultNumber <= 0) return;
      const outcomes = s.questions
        .filter((q) => q.globalId && Object.hasOwn(s.selectedAnswers, q.id))
        .map((q) => ({ globalId: q.globalId as string, isCorrect: s.correctAnswers[q.id] === true }));
      ignore(recordAnswers?.(outcomes));
    }
    const { correct, total } = score(s, s.questions.length);
    ignore(saveTestResult?.(row.resultNumber, correct, total || 20, timeTaken(row.timeLimit, s.remaining)));
  }

  /** The three ways a run ends all come here. */
  finish = (): void => {
    if (this.state.finished) return;
    this.pending.cancel();
    this.stopCountdown();
    this.saved.clear();
    if (this.row.fullScreen) this.leaveFullScreen();
    this.set({ finished: true, finishDialogOpen: false, pictureUrl: null });
    this.handOn();
  };

  /** The results: scores and the time taken, once the run has finished. */
  result(s: RunState = this.state) {
    return s.finished
      ? { ...score(s, s.questions.length), timeTaken: timeTaken(this.row.timeLimit, s.remaining) }
      : null;
  }

  tryAgain = (): void => {
    this.saved.clear();
    this.handedOn = false;
    // A new run starts with no picture open and no dialog.
    this.set({
      ...emptySheet(),
      remaining: this.row.timeLimit,
      finished: false,
      finishDialogOpen: false,
      pictureUrl: null,
    });
    this.startCountdown();
    if (this.row.tryAgain === 'newSelection') void this.newSelection();
    else if (this.row.tryAgain === 'reload') void this.load();
  };

  goTo = (position: number): void => {
    this.pending.cancel();
    const n = this.state.questions.length;
    this.set({ currentQuestion: Math.min(Math.max(position, 1), Math.max(n, 1)) });
  };

  next = () => this.goTo(this.state.currentQuestion + 1);
  previous = () => this.goTo(this.state.currentQuestion - 1);
  openExplanation = () => this.pending.cancel();

  answer = (answerId: number): void => {
    const s = this.state;
    if (!isRunning(s)) return;
    const question = s.questions[s.currentQuestion - 1];
    if (!question) return;
    const before = answeredCount(s);
    const sheet = recordAnswer(s, question, answerId);
    if (!sheet) return;
    this.set(sheet);
    const n = s.questions.length;
    if (before + 1 >= n) {
      this.pending.set(this.finish, FINISH_DELAY);
    } else if (s.autoAdvance && s.currentQuestion < n) {
      this.pending.set(
        () => this.set({ currentQuestion: Math.min(n, this.state.currentQuestion + 1) }),
        AUTO_ADVANCE_DELAY,
      );
    }
  };

  /** A click on an option; ignored while a swipe is being recognised. */
  clickAnswer = (answerId: number): void => {
    if (!this.swipe.flag) this.answer(answerId);
  };

  toggleAutoAdvance = (): void => {
    const on = !this.state.autoAdvance;
    writeStored(AUTO_ADVANCE_KEY, on ? 'true' : 'false');
    this.set({ autoAdvance: on });
  };

  toggleFullScreen = (): void => {
    try {
      if (fullScreenElement()) ignore(document.exitFullscreen());
      else ignore(document.documentElement.requestFullscreen());
    } catch {
      // Refused by the web view: the switch follows the change events only.
    }
  };

  openPicture = (url: string) => this.set({ pictureUrl: url });
  closePicture = () => this.set({ pictureUrl: null });
  setFinishDialogOpen = (open: boolean) => this.set({ finishDialogOpen: open });

  touchStart = (x: number) => this.swipe.touchStart(x);
  touchMove = (x: number) => this.swipe.touchMove(x);
  /** True when the touch's default is to be suppressed. */
  touchEnd = (x: number): boolean => {
    const { handled, direction } = this.swipe.touchEnd(x);
    const s = this.state;
    if (direction === 'next' && s.currentQuestion < s.questions.length) this.goTo(s.currentQuestion + 1);
    if (direction === 'previous' && s.currentQuestion > 1) this.goTo(s.currentQuestion - 1);
    return handled;
  };
}
