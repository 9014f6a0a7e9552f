// One run of a test on any engine form: loading, answers, moves, the single
// pending step, the countdown, the saved state, finishing and try again. The
// form's row of the forms table supplies everything that differs.
import { useCallback, useEffect, useReducer, useRef, useState, type TouchEvent } from 'react';
import type { TestQuestion } from '../bank';
import type { QuestionLanguage } from '../shell/language';
import { readStored, writeStored } from '../shell/storage';
import { answeredCount, emptySheet, recordAnswer, score, takeUpSheet, timeTaken, type AnswerSheet } from './answerSheet';
import { TICK_MS } from './clock';
import { chooseSelection, questionsOf, type FormRow } from './formsTable';
import { AUTO_ADVANCE_DELAY, createPendingStep, FINISH_DELAY, SwipeTracker } from './pendingStep';
import { clearSavedTestState, getRemainingTime, getStartedAt, readSavedTestState, writeSavedTestState } from './savedState';

export const AUTO_ADVANCE_KEY = 'autoAdvance';

export interface EngineState extends AnswerSheet {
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
}

export interface EngineDeps {
  questionLang: QuestionLanguage;
  /** Read when a base-form run finishes. */
  isSignedIn: () => boolean;
  saveTestResult?: (variant: number, correct: number, total: number, seconds: number) => Promise<unknown>;
  recordAnswers?: (outcomes: { globalId: string; isCorrect: boolean }[]) => Promise<unknown>;
}

const ANSWER_KEYS = ['F1', 'F2', 'F3', 'F4', 'F5'];
const SUPPRESSED_KEYS = new Set(['F1', 'F2', 'F3', 'F4', 'ArrowLeft', 'ArrowRight']);

export const isRunning = (s: EngineState) => !s.finished && !s.loading && s.questions.length > 0;

const ignore = (p: unknown) => {
  if (p instanceof Promise) p.catch(() => undefined);
};

export function useTestEngine(row: FormRow, deps: EngineDeps) {
  const state = useRef<EngineState>(null as unknown as EngineState);
  if (state.current === null) {
    state.current = {
      ...emptySheet(),
      questions: [],
      selection: null,
      remaining: getRemainingTime(row.stateKey, row.timeLimit),
      startedAt: getStartedAt(row.stateKey),
      loading: true,
      error: null,
      finished: false,
      lang: deps.questionLang,
    };
  }
  const [, render] = useReducer((x: number) => x + 1, 0);
  const update = useCallback((change: (s: EngineState) => Partial<EngineState>) => {
    state.current = { ...state.current, ...change(state.current) };
    render();
  }, []);

  const [autoAdvance, setAutoAdvance] = useState(() => readStored(AUTO_ADVANCE_KEY) === 'true');
  const autoRef = useRef(autoAdvance);
  autoRef.current = autoAdvance;
  const [finishDialogOpen, setFinishDialogOpen] = useState(false);
  const [pictureUrl, setPictureUrl] = useState<string | null>(null);
  const [inFullScreen, setInFullScreen] = useState(() => typeof document !== 'undefined' && !!document.fullscreenElement);

  const depsRef = useRef(deps);
  depsRef.current = deps;
  const mounted = useRef(false);
  const pending = useRef(createPendingStep()).current;
  const swipe = useRef(new SwipeTracker()).current;
  const countdown = useRef<ReturnType<typeof setInterval> | null>(null);
  const handedOn = useRef(false);

  const stopCountdown = useCallback(() => {
    if (countdown.current !== null) clearInterval(countdown.current);
    countdown.current = null;
  }, []);

  const startCountdown = useCallback(() => {
    stopCountdown();
    countdown.current = setInterval(() => update((s) => ({ remaining: Math.max(0, s.remaining - 1) })), TICK_MS);
  }, [stopCountdown, update]);

  const leaveFullScreen = useCallback(() => {
    if (typeof document === 'undefined' || !document.fullscreenElement) return;
    try {
      ignore(document.exitFullscreen());
    } catch {
      // Refused by the web view: nothing to do.
    }
  }, []);

  const handOn = useCallback(
    (s: EngineState) => {
      if (handedOn.current) return;
      handedOn.current = true;
      const { saveTestResult, recordAnswers, isSignedIn } = depsRef.current;
      const { correct, total } = score(s, s.questions.length);
      const seconds = timeTaken(row.timeLimit, s.remaining);
      if (row.handOn === 'never') return;
      if (row.handOn === 'signedIn') {
        if (!isSignedIn() || row.resultNumber <= 0) return;
        const outcomes = s.questions
          .filter((q) => q.globalId && Object.hasOwn(s.selectedAnswers, q.id))
          .map((q) => ({ globalId: q.globalId as string, isCorrect: s.correctAnswers[q.id] === true }));
        ignore(recordAnswers?.(outcomes));
      }
      ignore(saveTestResult?.(row.resultNumber, correct, total || 20, seconds));
    },
    [row],
  );

  const finish = useCallback(() => {
    const s = state.current;
    if (s.finished) return;
    pending.cancel();
    stopCountdown();
    setFinishDialogOpen(false);
    clearSavedTestState(row.stateKey);
    if (row.fullScreen) leaveFullScreen();
    update(() => ({ finished: true }));
    handOn(state.current);
  }, [handOn, leaveFullScreen, pending, row, stopCountdown, update]);

  const load = useCallback(async () => {
    update(() => ({ loading: true, error: null }));
    const lang = depsRef.current.questionLang;
    try {
      const source = await row.load(lang);
      if (!mounted.current) return;
      let questions: TestQuestion[];
      let selection: unknown[] | null = null;
      const saved = readSavedTestState(row.stateKey);
      let takeUp: boolean;
      if (source.kind === 'records') {
        if (source.records.length === 0) throw new Error('test.noQuestionsFound');
        selection = chooseSelection(row, source.records, saved?.rawQuestions, state.current.selection);
        questions = questionsOf(row, selection, lang);
        const list = Array.isArray(saved?.rawQuestions) ? saved.rawQuestions : saved?.questions;
        takeUp = Array.isArray(list) && list.length === row.questionCount;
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
      const clock: Partial<EngineState> = {};
      if (saved && !takeUp) {
        // A state this run does not take up must not lend it its clock either.
        clearSavedTestState(row.stateKey);
        clock.remaining = row.timeLimit;
        clock.startedAt = Date.now();
      }
      update(() => ({ questions, selection, lang, ...sheet, ...clock, loading: false }));
    } catch (failure) {
      console.error('Error fetching test data:', failure);
      if (!mounted.current) return;
      const message = failure instanceof Error && failure.message ? failure.message : 'test.errorLoadingData';
      update(() => ({ error: message, loading: false }));
    }
  }, [row, update]);

  const newSelection = useCallback(async () => {
    update(() => ({ loading: true }));
    const lang = depsRef.current.questionLang;
    try {
      const source = await row.load(lang);
      if (!mounted.current || source.kind !== 'records') return;
      const selection = source.records.length === 0 ? [] : chooseSelection(row, source.records, null, null);
      update(() => ({ selection, questions: questionsOf(row, selection, lang), lang }));
    } catch {
      // The run starts again on the questions it had.
    } finally {
      if (mounted.current) update(() => ({ loading: false }));
    }
  }, [row, update]);

  const tryAgain = useCallback(() => {
    clearSavedTestState(row.stateKey);
    handedOn.current = false;
    update(() => ({ ...emptySheet(), remaining: row.timeLimit, finished: false }));
    startCountdown();
    if (row.tryAgain === 'newSelection') void newSelection();
    else if (row.tryAgain === 'reload') void load();
  }, [load, newSelection, row, startCountdown, update]);

  const goTo = useCallback(
    (position: number) => {
      pending.cancel();
      const n = state.current.questions.length;
      update(() => ({ currentQuestion: Math.min(Math.max(position, 1), Math.max(n, 1)) }));
    },
    [pending, update],
  );
  const next = useCallback(() => goTo(state.current.currentQuestion + 1), [goTo]);
  const previous = useCallback(() => goTo(state.current.currentQuestion - 1), [goTo]);
  const openExplanation = useCallback(() => pending.cancel(), [pending]);

  const answer = useCallback(
    (answerId: number) => {
      const s = state.current;
      if (!isRunning(s)) return;
      const question = s.questions[s.currentQuestion - 1];
      if (!question) return;
      const before = answeredCount(s);
      const sheet = recordAnswer(s, question, answerId);
      if (!sheet) return;
      update(() => sheet);
      const n = s.questions.length;
      if (before + 1 >= n) {
        pending.set(finish, FINISH_DELAY);
      } else if (autoRef.current && s.currentQuestion < n) {
        pending.set(() => update((now) => ({ currentQuestion: Math.min(n, now.currentQuestion + 1) })), AUTO_ADVANCE_DELAY);
      }
    },
    [finish, pending, update],
  );

  const clickAnswer = useCallback(
    (answerId: number) => {
      if (swipe.flag) return;
      answer(answerId);
    },
    [answer, swipe],
  );

  const toggleAutoAdvance = useCallback(() => {
    setAutoAdvance((on) => {
      writeStored(AUTO_ADVANCE_KEY, on ? 'false' : 'true');
      return !on;
    });
  }, []);

  const toggleFullScreen = useCallback(() => {
    try {
      if (document.fullscreenElement) ignore(document.exitFullscreen());
      else ignore(document.documentElement.requestFullscreen());
    } catch {
      // Refused by the web view: the switch follows the change events only.
    }
  }, []);

  const touch = {
    onTouchStart: (e: TouchEvent) => swipe.touchStart(e.touches[0]?.clientX ?? 0),
    onTouchMove: (e: TouchEvent) => swipe.touchMove(e.touches[0]?.clientX ?? 0),
    onTouchEnd: (e: TouchEvent) => {
      const { handled, direction } = swipe.touchEnd(e.changedTouches[0]?.clientX ?? 0);
      if (!handled) return;
      if (e.cancelable) e.preventDefault();
      const s = state.current;
      if (direction === 'next' && s.currentQuestion < s.questions.length) goTo(s.currentQuestion + 1);
      if (direction === 'previous' && s.currentQuestion > 1) goTo(s.currentQuestion - 1);
    },
  };

  // Mount: keys, full-screen changes, the countdown and the first load.
  useEffect(() => {
    mounted.current = true;
    const onKey = (e: KeyboardEvent) => {
      const running = isRunning(state.current);
      if (SUPPRESSED_KEYS.has(e.key) || (e.key === 'F5' && running)) e.preventDefault();
      if (!running) return;
      const s = state.current;
      const slot = ANSWER_KEYS.indexOf(e.key);
      if (slot >= 0) {
        const option = s.questions[s.currentQuestion - 1]?.answers[slot];
        if (option) answer(option.id);
      } else if (e.key === 'ArrowLeft') previous();
      else if (e.key === 'ArrowRight') next();
    };
    const onFullScreen = () => setInFullScreen(!!document.fullscreenElement);
    window.addEventListener('keydown', onKey);
    if (row.fullScreen) document.addEventListener('fullscreenchange', onFullScreen);
    startCountdown();
    void load();
    return () => {
      mounted.current = false;
      window.removeEventListener('keydown', onKey);
      document.removeEventListener('fullscreenchange', onFullScreen);
      stopCountdown();
      pending.cancel();
      swipe.dispose();
    };
    // The form runs one configuration for its whole life.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const s = state.current;

  // The whole state after every change while a run is open. It reads the
  // current state, since a finish in this same commit has already removed it.
  useEffect(() => {
    const now = state.current;
    if (now.questions.length === 0 || now.finished) return;
    writeSavedTestState(row.stateKey, {
      rawQuestions: row.keepsRecords ? now.selection : undefined,
      questions: row.keepsRecords ? undefined : now.questions,
      currentQuestion: now.currentQuestion,
      selectedAnswers: now.selectedAnswers,
      correctAnswers: now.correctAnswers,
      revealedQuestions: now.revealedQuestions,
      remaining: now.remaining,
      startedAt: now.startedAt,
      lang: now.lang,
    });
  }, [row, s.questions, s.selection, s.currentQuestion, s.selectedAnswers, s.correctAnswers, s.revealedQuestions, s.remaining, s.finished, s.lang, s.startedAt]);

  // The clock reaching zero finishes a loaded, non-empty run.
  useEffect(() => {
    if (state.current.remaining === 0 && isRunning(state.current)) finish();
  });

  // Ticket and topic forms leave element full screen whenever the results show.
  useEffect(() => {
    if (s.finished && row.fullScreen) leaveFullScreen();
  }, [s.finished, row.fullScreen, leaveFullScreen]);

  const result = s.finished ? { ...score(s, s.questions.length), timeTaken: timeTaken(row.timeLimit, s.remaining) } : null;

  return {
    state: s,
    result,
    autoAdvance,
    finishDialogOpen,
    pictureUrl,
    inFullScreen,
    touch,
    actions: {
      answer: clickAnswer,
      goTo,
      next,
      previous,
      openExplanation,
      toggleAutoAdvance,
      toggleFullScreen,
      openPicture: setPictureUrl,
      closePicture: () => setPictureUrl(null),
      setFinishDialogOpen,
      confirmFinish: finish,
      tryAgain,
    },
  };
}

export type TestEngine = ReturnType<typeof useTestEngine>;
