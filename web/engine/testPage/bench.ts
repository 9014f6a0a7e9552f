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
