// The engine's rules on its four forms, with fake timers and fetched files from memory.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LanguageProvider } from '../shell/language';
import { readSavedRun } from './savedState';
import { CombinedTestInterface, TestInterfaceBase, TopicTestInterface, VariantTestInterface } from './TestForms';

const auth = vi.hoisted(() => ({ user: null as { id: string } | null }));
const store = vi.hoisted(() => ({
  saveTestResult: vi.fn(async () => ({ success: true })),
  recordAnswers: vi.fn(async () => 0),
}));
vi.mock('../account/AuthProvider', () => ({ useAuth: () => ({ user: auth.user }) }));
vi.mock('./results', async (actual) => ({
  ...(await actual<object>()),
  useTestResults: () => ({ saveTestResult: store.saveTestResult }),
}));
// Counts the test screen's renders: a tick must draw the clock alone.
const drawn = vi.hoisted(() => ({ screens: 0 }));
vi.mock('./TestScreen', async (actual) => {
  const { TestScreen } = await actual<typeof import('./TestScreen')>();
  return {
    TestScreen: (props: Parameters<typeof TestScreen>[0]) => {
      drawn.screens++;
      return <TestScreen {...props} />;
    },
  };
});
vi.mock('./questionState', async (actual) => ({
  ...(await actual<object>()),
  recordAnswers: store.recordAnswers,
  SaveQuestionButton: () => null,
}));

/** A current-shape record whose right option is `right` in Uzbek Latin and the next one in Russian. */
const record = (i: number, right = 1, options = 3) => ({
  task_info: { global_id: `t_1_q_${i}`, global_id2: '', ticket_num: 1, order: i },
  media_url: '',
  content: Object.fromEntries(
    (['uz_lat', 'ru'] as const).map((lang) => [
      lang,
      {
        text: `${lang} question ${i}`,
        options: Array.from({ length: options }, (_, k) => ({
          id: k + 1,
          text: `${lang} ${i}.${k + 1}`,
          is_correct: k + 1 === (lang === 'ru' ? (right % options) + 1 : right),
        })),
      },
    ]),
  ),
  izoh: { uz_lat: `why ${i}` },
});
const records = (n: number) => Array.from({ length: n }, (_, i) => record(i + 1));

let files: Record<string, unknown>;
let fetched: string[];
const NOW = new Date('2026-01-10T10:00:00Z').getTime();

beforeEach(() => {
  vi.useFakeTimers({ now: NOW });
  auth.user = null;
  store.saveTestResult.mockClear();
  store.recordAnswers.mockClear();
  fetched = [];
  files = { '/data/variants/v5.json': records(20), '/mavzuli2/35a.json': records(4), '/barcha.json': records(30) };
  vi.stubGlobal('fetch', async (path: string) => {
    // No compressed copies here (the data-file reader's own tests cover them): each
    // file the engine asks for is counted once, as it is read.
    if (path.endsWith('.gz')) return { ok: false };
    fetched.push(path);
    const body = files[path];
    return { ok: body !== undefined, json: async () => body };
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const onExit = vi.fn();
const show = async (ui: React.ReactNode) => {
  render(<LanguageProvider>{ui}</LanguageProvider>);
  await act(() => vi.advanceTimersByTimeAsync(0));
};
const tick = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const key = (k: string) => act(() => void fireEvent.keyDown(window, { key: k }));
const position = () => screen.getByText(/^Savol \d+ \/ \d+$/).textContent;
const stored = (k: string) => JSON.parse(localStorage.getItem(k) ?? 'null');
/** The records a base or combined run keeps, stored beside its state. */
const storedRecords = (k: string) => readSavedRun(k)?.rawQuestions as { task_info: { global_id: string } }[];
const finished = () => screen.queryByRole('heading', { name: 'Test natijalari' }) !== null;

describe('the single pending step', () => {
  it('auto-advance moves 1,100 ms after an answer, also onto an answered position, and a move cancels it', async () => {
    localStorage.setItem('autoAdvance', 'true');
    await show(<VariantTestInterface variant={5} onExit={onExit} />);
    await key('ArrowRight');
    await key('F1');
    await key('ArrowLeft');
    await key('F1');
    await tick(1099);
    expect(position()).toBe('Savol 1 / 20');
    await tick(1);
    expect(position()).toBe('Savol 2 / 20');
    await key('ArrowRight');
    await key('ArrowLeft');
    await key('ArrowRight');
    await key('F1');
    await key('ArrowRight'); // cancels the advance
    await tick(2000);
    expect(position()).toBe('Savol 4 / 20');
  });

  it('the completing answer finishes after 1,500 ms without advancing; a move in between holds the run open', async () => {
    localStorage.setItem('autoAdvance', 'true');
    files['/mavzuli2/35a.json'] = records(2);
    await show(<TopicTestInterface topicId="35a" topicName="Yangi savollar" onExit={onExit} />);
    await key('ArrowRight');
    await key('F1');
    await key('ArrowLeft');
    await key('F2');
    await tick(1499);
    expect(finished()).toBe(false);
    expect(position()).toBe('Savol 1 / 2');
    await tick(1);
    expect(finished()).toBe(true);
    expect(store.saveTestResult).toHaveBeenCalledWith(35, 1, 2, 1);

    // Try again asks the same questions without loading; opening the explanation cancels the finish.
    fireEvent.click(screen.getByRole('button', { name: 'Qayta urinish' }));
    await tick(0);
    expect(fetched).toEqual(['/mavzuli2/35a.json']);
    await key('F1');
    await key('ArrowRight');
    await key('F1');
    fireEvent.click(screen.getByRole('button', { name: 'Izoh' }));
    await tick(5000);
    expect(finished()).toBe(false);
  });

  it('keys act only while the test screen shows, F4 without a fourth option does nothing and F5 answers a fifth', async () => {
    files['/data/variants/v5.json'] = [record(1, 5, 5), record(2, 1, 3), record(3)];
    await show(<VariantTestInterface variant={5} onExit={onExit} />);
    await key('F5');
    expect(document.querySelectorAll('[data-look="correct"]')).toHaveLength(1);
    await key('ArrowRight');
    const f5 = new KeyboardEvent('keydown', { key: 'F5', cancelable: true });
    await act(() => void window.dispatchEvent(f5));
    expect(f5.defaultPrevented).toBe(true);
    await key('F4');
    expect(document.querySelectorAll('[data-look="correct"]')).toHaveLength(0);
  });
});

describe('countdown and finishing', () => {
  it('a run whose end passed while away finishes once loaded, with the stored answers and the whole limit taken', async () => {
    localStorage.setItem(
      'testState_variant_5',
      JSON.stringify({
        questions: records(20),
        currentQuestion: 3,
        selectedAnswers: { 1: 1, 2: 2 },
        correctAnswers: { 1: true, 2: false },
        revealedQuestions: { 1: true, 2: true },
        endsAt: NOW - 60_000,
        startedAt: NOW - 3_600_000,
      }),
    );
    let release!: () => void;
    const held = new Promise<void>((r) => (release = r));
    const plain = globalThis.fetch;
    vi.stubGlobal('fetch', async (path: string) => (await held, plain(path)));
    await show(<VariantTestInterface variant={5} onExit={onExit} />);
    await tick(3000);
    expect(screen.getByRole('status')).toHaveTextContent('Variant 5 yuklanmoqda...');
    release();
    await tick(0);
    expect(finished()).toBe(true);
    expect(store.saveTestResult).toHaveBeenCalledWith(5, 1, 20, 1500);
    expect(localStorage.getItem('testState_variant_5')).toBeNull();
  });

  it('the clock counts down from mount and writes the state each second with an absolute end', async () => {
    await show(<VariantTestInterface variant={5} onExit={onExit} />);
    expect(screen.getByTestId('clock')).toHaveTextContent('25:00');
    await tick(3000);
    expect(screen.getByTestId('clock')).toHaveTextContent('24:57');
    expect(stored('testState_variant_5').endsAt).toBe(NOW + 3000 + 1497_000);
  });

  it('a tick draws the clock alone, not the screen around it', async () => {
    await show(<VariantTestInterface variant={5} onExit={onExit} />);
    const before = drawn.screens;
    await tick(3000);
    expect(screen.getByTestId('clock')).toHaveTextContent('24:57');
    expect(drawn.screens).toBe(before);
    await key('ArrowRight');
    expect(drawn.screens).toBe(before + 1);
  });

  it('a tick whose text would be unchanged writes nothing; a failed write keeps the older value and the next tick writes', async () => {
    await show(<VariantTestInterface variant={5} onExit={onExit} />);
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    const writes = () => setItem.mock.calls.filter(([k]) => k === 'testState_variant_5').length;
    const first = localStorage.getItem('testState_variant_5');
    await tick(3000);
    expect(screen.getByTestId('clock')).toHaveTextContent('24:57');
    expect(writes()).toBe(0);
    expect(localStorage.getItem('testState_variant_5')).toBe(first);

    setItem.mockImplementationOnce(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    await key('F1');
    expect(writes()).toBe(1);
    expect(localStorage.getItem('testState_variant_5')).toBe(first);
    await tick(1000);
    expect(writes()).toBe(2);
    expect(stored('testState_variant_5')).toMatchObject({ selectedAnswers: { 1: 1 }, endsAt: NOW + 1500_000 });
    await tick(1000);
    expect(writes()).toBe(2);
    vi.restoreAllMocks();
  });

  it('ticks that fire late write nothing until the end they count to has moved a second', async () => {
    await show(<VariantTestInterface variant={5} onExit={onExit} />);
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    const writes = () => setItem.mock.calls.filter(([k]) => k === 'testState_variant_5').length;
    const lateTick = async () => {
      vi.setSystemTime(Date.now() + 300);
      await tick(1000);
    };
    for (let i = 0; i < 3; i++) await lateTick();
    expect(screen.getByTestId('clock')).toHaveTextContent('24:57');
    expect(writes()).toBe(0);
    expect(stored('testState_variant_5').endsAt).toBe(NOW + 1500_000);
    await lateTick();
    expect(writes()).toBe(1);
    expect(stored('testState_variant_5').endsAt).toBe(Date.now() + 1496_000);
    vi.restoreAllMocks();
  });

  it('a run stores its list once: answers, moves and ticks write the small state, and a resume keeps the list', async () => {
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    const writes = (k: string) => setItem.mock.calls.filter(([key]) => key === k).length;
    await show(<VariantTestInterface variant={5} onExit={onExit} />);
    for (let p = 1; p <= 10; p++) {
      await key('F1');
      await key('ArrowRight');
      await tick(700);
    }
    expect(writes('testQuestions_variant_5')).toBe(1);
    expect(writes('testState_variant_5')).toBeGreaterThanOrEqual(20);
    expect(localStorage.getItem('testState_variant_5')).not.toContain('question');

    cleanup();
    await tick(5000);
    await show(<VariantTestInterface variant={5} onExit={onExit} />);
    expect(position()).toBe('Savol 11 / 20');
    expect(document.querySelectorAll('[data-look="right"]')).toHaveLength(10);
    expect(screen.getByTestId('clock')).toHaveTextContent('24:48');
    expect(writes('testQuestions_variant_5')).toBe(1);
    vi.restoreAllMocks();
  });

  it('after the wall clock jumps (the machine slept), the next tick stores the end the screen counts to', async () => {
    await show(<VariantTestInterface variant={5} onExit={onExit} />);
    await key('F1');
    await key('ArrowRight');
    await tick(8000);
    expect(screen.getByTestId('clock')).toHaveTextContent('24:52');
    // Ten minutes pass without a timer firing; then the countdown goes on from where it stood.
    vi.setSystemTime(Date.now() + 600_000);
    await tick(1000);
    expect(screen.getByTestId('clock')).toHaveTextContent('24:51');
    expect(stored('testState_variant_5').endsAt).toBe(Date.now() + 1491_000);
    // Opened again, the test resumes where the screen was.
    cleanup();
    await show(<VariantTestInterface variant={5} onExit={onExit} />);
    expect(screen.getByTestId('clock')).toHaveTextContent('24:51');
    expect(position()).toBe('Savol 2 / 20');
  });

  it('a run that finishes behind the picture viewer starts again with no picture open', async () => {
    files['/mavzuli2/35a.json'] = [{ ...record(1), media_url: 'u1uz.webp' }, record(2)];
    await show(<TopicTestInterface topicId="35a" topicName="Yangi savollar" onExit={onExit} />);
    fireEvent.click(screen.getAllByRole('img', { name: 'Question illustration' })[0]);
    expect(screen.getByRole('img', { name: 'Kattalashtirilgan rasm' })).toBeInTheDocument();
    await key('F1');
    await key('ArrowRight');
    await key('F1');
    await tick(1500);
    expect(finished()).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Qayta urinish' }));
    await tick(0);
    expect(position()).toBe('Savol 1 / 2');
    expect(screen.queryByRole('img', { name: 'Kattalashtirilgan rasm' })).toBeNull();
  });

  it.each([
    ['signed out', null, 97, 0],
    ['signed in', { id: 'u' }, 0, 0],
    ['signed in', { id: 'u' }, 97, 1],
  ])(
    'base form %s, result number %s: hands the result on %s time(s), answers first',
    async (_what, user, variant, times) => {
      auth.user = user;
      await show(
        <TestInterfaceBase
          dataSource="/barcha.json"
          testName="Real imtihon"
          variant={variant}
          questionCount={3}
          onExit={onExit}
        />,
      );
      await key('F1');
      await key('ArrowRight');
      await key('F2');
      fireEvent.click(screen.getByRole('button', { name: 'Yakunlash' }));
      fireEvent.click(screen.getByRole('button', { name: 'Ha, yakunlash' }));
      await tick(0);
      expect(screen.getByText('Real imtihon')).toBeInTheDocument();
      expect(store.recordAnswers).toHaveBeenCalledTimes(times);
      expect(store.saveTestResult).toHaveBeenCalledTimes(times);
      if (times) {
        expect(store.recordAnswers).toHaveBeenCalledWith([
          { globalId: 't_1_q_1', isCorrect: true },
          { globalId: 't_1_q_2', isCorrect: false },
        ]);
        expect(store.saveTestResult).toHaveBeenCalledWith(97, 1, 3, 0);
        expect(store.recordAnswers.mock.invocationCallOrder[0]).toBeLessThan(
          store.saveTestResult.mock.invocationCallOrder[0],
        );
        expect(localStorage.getItem('testState_realImtihon_/barcha.json_3')).toBeNull();
      }
    },
  );
});

describe('try again per form', () => {
  it('base: a new selection from a fresh fetch; combined: the same selection, fetched again', async () => {
    await show(
      <TestInterfaceBase dataSource="/barcha.json" testName="T" questionCount={3} randomize onExit={onExit} />,
    );
    const first = storedRecords('testState_base_/barcha.json_3').map((r) => r.task_info.global_id);
    fireEvent.click(screen.getByRole('button', { name: 'Yakunlash' }));
    fireEvent.click(screen.getByRole('button', { name: 'Ha, yakunlash' }));
    await tick(0);
    vi.spyOn(Math, 'random').mockReturnValue(0);
    fireEvent.click(screen.getByRole('button', { name: 'Qayta urinish' }));
    await tick(0);
    expect(fetched).toEqual(['/barcha.json', '/barcha.json']);
    const second = storedRecords('testState_base_/barcha.json_3').map((r) => r.task_info.global_id);
    expect(second).toEqual(['t_1_q_2', 't_1_q_3', 't_1_q_4']);
    expect(second).not.toEqual(first);
    vi.restoreAllMocks();
  });

  it('combined: the same questions in the same order, without answers, and nothing handed on', async () => {
    await show(
      <CombinedTestInterface
        dataSources={['/barcha.json', '/mavzuli2/35a.json']}
        testName="Test (3 ta)"
        questionCount={3}
        onExit={onExit}
      />,
    );
    const first = storedRecords('testState_combined_3');
    await key('F1');
    fireEvent.click(screen.getByRole('button', { name: 'Yakunlash' }));
    fireEvent.click(screen.getByRole('button', { name: 'Ha, yakunlash' }));
    await tick(0);
    fireEvent.click(screen.getByRole('button', { name: 'Qayta urinish' }));
    await tick(0);
    expect(fetched).toHaveLength(4);
    expect(storedRecords('testState_combined_3')).toEqual(first);
    expect(stored('testState_combined_3').selectedAnswers).toEqual({});
    expect(store.saveTestResult).not.toHaveBeenCalled();
  });
});

describe('resume', () => {
  const state = (over: object) =>
    JSON.stringify({
      currentQuestion: 2,
      selectedAnswers: { 1: 1 },
      correctAnswers: { 1: true },
      revealedQuestions: { 1: true },
      endsAt: NOW + 600_000,
      startedAt: NOW - 1000,
      ...over,
    });

  it('a ticket takes up a state written whole by an older start, with the time left, then keeps its list beside it', async () => {
    localStorage.setItem('testState_variant_5', state({ questions: records(20) }));
    await show(<VariantTestInterface variant={5} onExit={onExit} />);
    expect(position()).toBe('Savol 2 / 20');
    expect(screen.getByTestId('clock')).toHaveTextContent('10:00');
    expect(document.querySelector('[data-position="1"]')).toHaveAttribute('data-look', 'right');
    expect(stored('testState_variant_5')).toMatchObject({ selectedAnswers: { 1: 1 }, endsAt: NOW + 600_000 });
    expect(stored('testState_variant_5').questions).toBeUndefined();
    expect(readSavedRun('testState_variant_5')?.questions).toHaveLength(20);
  });

  // [form, its state key, the list stored beside a state naming list "mine"]
  it.each([
    ['base, list missing', 'base_/barcha.json_3', null],
    [
      'base, list of another run',
      'base_/barcha.json_3',
      { listId: 'other', rawQuestions: [7, 8, 9].map((i) => record(i)) },
    ],
    ['topic, list of another run', 'mavzuli_35a', { listId: 'other', questions: records(4) }],
  ])('%s: nothing is taken up, the run starts afresh on its own questions', async (_what, name, list) => {
    localStorage.setItem(`testState_${name}`, state({ listId: 'mine' }));
    if (list) localStorage.setItem(`testQuestions_${name}`, JSON.stringify(list));
    await show(
      name.startsWith('base') ? (
        <TestInterfaceBase dataSource="/barcha.json" testName="T" questionCount={3} onExit={onExit} />
      ) : (
        <TopicTestInterface topicId="35a" topicName="Yangi savollar" onExit={onExit} />
      ),
    );
    expect(position()).toMatch(/^Savol 1 \//);
    expect(screen.getByText('uz_lat question 1')).toBeInTheDocument();
    expect(document.querySelectorAll('[data-look="right"], [data-look="wrong"]')).toHaveLength(0);
    expect(screen.getByTestId('clock')).toHaveTextContent(name.startsWith('base') ? '25:00' : '60:00');
    const saved = readSavedRun(`testState_${name}`);
    expect(saved).toMatchObject({ selectedAnswers: {}, startedAt: NOW });
    expect(saved?.listId).not.toBe('other');
    // The list stored now is the run's own.
    expect(JSON.stringify(saved?.rawQuestions ?? saved?.questions)).not.toContain('question 7');
  });

  it.each([
    ['topic, list as long as the file', 'testState_mavzuli_35a', { questions: records(4) }, true],
    ['topic, list of another length', 'testState_mavzuli_35a', { questions: records(3) }, false],
    ['combined, selection of the count', 'testState_combined_3', { rawQuestions: records(3) }, true],
    ['combined, no list', 'testState_combined_3', {}, false],
    ['combined, the count in nulls', 'testState_combined_3', { rawQuestions: [null, null, null] }, false],
    ['combined, one entry no record', 'testState_combined_3', { rawQuestions: [...records(2), 'x'] }, false],
  ])('take-up rule, %s', async (_what, key, list, takenUp) => {
    localStorage.setItem(key, state(list));
    await show(
      key.includes('mavzuli') ? (
        <TopicTestInterface topicId="35a" topicName="Yangi savollar" onExit={onExit} />
      ) : (
        <CombinedTestInterface dataSources={['/barcha.json']} testName="T" questionCount={3} onExit={onExit} />
      ),
    );
    expect(screen.getByTestId('clock')).toHaveTextContent(takenUp ? '10:00' : '60:00');
    expect(stored(key).selectedAnswers).toEqual(takenUp ? { 1: 1 } : {});
  });

  it.each([
    ['nulls', null],
    ['null questions', { question: null }],
    ['a text form that is a number', { content: { ru: 1 } }],
    ['empty choice lists', { choises: [] }],
  ])(
    'a random-test state holding %s of the right count counts as none: a fresh run with options',
    async (_what, entry) => {
      localStorage.setItem('testState_base_/barcha.json_3', state({ rawQuestions: [entry, entry, entry] }));
      await show(
        <TestInterfaceBase
          dataSource="/barcha.json"
          testName="T"
          questionCount={3}
          randomize={false}
          onExit={onExit}
        />,
      );
      expect(position()).toBe('Savol 1 / 3');
      expect(screen.getByText('uz_lat question 1')).toBeInTheDocument();
      expect(document.querySelectorAll('main button[data-look]')).toHaveLength(3);
      expect(screen.getByTestId('clock')).toHaveTextContent('25:00');
      expect(stored('testState_base_/barcha.json_3')).toMatchObject({ selectedAnswers: {}, startedAt: NOW });
      expect(storedRecords('testState_base_/barcha.json_3')).toHaveLength(3);
    },
  );

  it('a state the run cannot take up is removed and the run gets the full limit', async () => {
    localStorage.setItem('testState_base_/mistakes_20', state({ rawQuestions: records(5), endsAt: NOW - 1000 }));
    await show(
      <TestInterfaceBase
        dataSource="/mistakes"
        testName="T"
        poolProvider={async () => records(5) as never}
        onExit={onExit}
      />,
    );
    expect(position()).toBe('Savol 1 / 5');
    expect(screen.getByTestId('clock')).toHaveTextContent('25:00');
    expect(stored('testState_base_/mistakes_20').startedAt).toBe(NOW);
    await tick(2000);
    expect(finished()).toBe(false);
  });

  it('another text form keeps the flags and colours and marks the right option of the shown form', async () => {
    localStorage.setItem('language', 'ru');
    localStorage.setItem(
      'testState_base_/barcha.json_3',
      state({
        rawQuestions: records(3),
        currentQuestion: 1,
        selectedAnswers: { 1: 1, 2: 2 },
        correctAnswers: { 1: true, 2: false },
        revealedQuestions: { 1: true, 2: true },
        lang: 'oz',
      }),
    );
    await show(<TestInterfaceBase dataSource="/barcha.json" testName="T" questionCount={3} onExit={onExit} />);
    // Question 1 in Russian: the right option is the second; no wrong choice is shown.
    const looks = () =>
      [...document.querySelectorAll('main button[data-look]')].map((b) => b.getAttribute('data-look'));
    expect(looks()).toEqual(['default', 'correct', 'default']);
    await key('ArrowRight');
    expect(looks()).toEqual(['default', 'correct', 'default']);
    expect(document.querySelector('[data-position="1"]')).toHaveAttribute('data-look', 'right');
    expect(stored('testState_base_/barcha.json_3')).toMatchObject({ selectedAnswers: { 1: 2, 2: 0 }, lang: 'ru' });
  });

  it('a failed load shows the error and keeps the state', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    localStorage.setItem('testState_variant_7', state({ questions: records(20) }));
    await show(<VariantTestInterface variant={7} onExit={onExit} />);
    expect(screen.getByText("Ma'lumotlarni yuklashda xatolik")).toBeInTheDocument();
    expect(error).toHaveBeenCalledWith('Error fetching test data:', expect.any(Error));
    expect(localStorage.getItem('testState_variant_7')).not.toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Orqaga qaytish' }));
    expect(onExit).toHaveBeenCalled();
  });
});

describe('swipes', () => {
  const swipe = async (from: number, to: number) => {
    const area = document.querySelector('main')!;
    await act(() => {
      fireEvent.touchStart(area, { touches: [{ clientX: from }] });
      fireEvent.touchMove(area, { touches: [{ clientX: to }] });
      fireEvent.touchEnd(area, { changedTouches: [{ clientX: to }] });
    });
  };

  it('more than 60 px moves, finger left going forward, and holds clicks back for 100 ms; 45 px does not move', async () => {
    await show(<VariantTestInterface variant={5} onExit={onExit} />);
    await swipe(200, 120);
    expect(position()).toBe('Savol 2 / 20');
    const option = () => screen.getByRole('button', { name: /uz_lat 2\.1/ });
    fireEvent.click(option());
    expect(option()).toHaveAttribute('data-look', 'default');
    await tick(100);
    await swipe(100, 180);
    expect(position()).toBe('Savol 1 / 20');
    await tick(100);
    await swipe(200, 155);
    expect(position()).toBe('Savol 1 / 20');
  });
});
