// Figures for one tick's write of the saved state of the topic holding the
// whole bank: the text made whole every time against the list text made once.
import { topicFileQuestions } from '../../bank/screenQuestions';
import { savedStateText, type RunSnapshot } from '../savedState';

export async function benchSavedStateWrite(rounds = 60) {
  const file = await (await fetch('/barcha.json')).json();
  const questions = topicFileQuestions(file, 'oz');
  const snapshot = (i: number): RunSnapshot => ({
    questions,
    currentQuestion: 1 + (i % questions.length),
    selectedAnswers: { 1: 2, 2: 1 },
    correctAnswers: { 1: true, 2: false },
    revealedQuestions: { 1: true, 2: true },
    remaining: 3600 - i,
    startedAt: Date.now(),
    lang: 'oz',
  });
  const whole = (run: RunSnapshot) => {
    const { remaining, ...rest } = run;
    return JSON.stringify({ ...rest, endsAt: Date.now() + remaining * 1000 });
  };
  const median = (xs: number[]) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const time = (make: (run: RunSnapshot) => string, store: boolean) => {
    const costs: number[] = [];
    for (let i = 0; i < rounds; i++) {
      const run = snapshot(i);
      const start = performance.now();
      const text = make(run);
      if (store) localStorage.setItem('testState_mavzuli_31', text);
      costs.push(performance.now() - start);
    }
    return median(costs);
  };
  savedStateText(snapshot(0));
  const figures = {
    questions: questions.length,
    characters: savedStateText(snapshot(0)).length,
    wholeTextMs: time(whole, false),
    cachedTextMs: time((run) => savedStateText(run), false),
    wholeTickMs: time(whole, true),
    cachedTickMs: time((run) => savedStateText(run), true),
  };
  localStorage.removeItem('testState_mavzuli_31');
  return figures;
}

/**
 * Times every tick of the countdown: from the start of its one-second interval
 * callback (the saved-state write included) until the header clock
 * (`[data-testid="clock"]`) shows the new time in the document and its layout
 * is done. The figures, in milliseconds, collect in `document.body.dataset.ticks`
 * as a JSON list. Installed before the form mounts.
 */
export function timeTicks(tickMs: number) {
  const ticks: number[] = [];
  const plain = window.setInterval.bind(window);
  window.setInterval = ((handler: TimerHandler, ms?: number, ...rest: unknown[]) => {
    if (ms !== tickMs || typeof handler !== 'function') return plain(handler, ms, ...rest);
    return plain(() => {
      const clock = document.querySelector('[data-testid="clock"]');
      const start = performance.now();
      if (clock) {
        // React commits the store's change in a microtask; this observer's callback runs after it.
        const observer = new MutationObserver(() => {
          observer.disconnect();
          clock.getBoundingClientRect();
          ticks.push(performance.now() - start);
          document.body.dataset.ticks = JSON.stringify(ticks);
        });
        observer.observe(clock, { subtree: true, childList: true, characterData: true });
      }
      (handler as () => void)();
    }, ms);
  }) as typeof window.setInterval;
}
