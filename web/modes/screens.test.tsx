import { act, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { VARIANT_RESULTS_CHANGED, VARIANT_RESULTS_KEY } from '../engine/results';
import { LanguageProvider } from '../shell/language';
import { MavzuliTestlar } from './MavzuliTestlar';
import { RealImtihon } from './RealImtihon';
import { TestIshlash } from './TestIshlash';
import { Variant } from './Variant';

const auth = vi.hoisted(() => ({ value: { user: null as null | { id: string }, isLoading: false } }));
vi.mock('../account/AuthProvider', () => ({ useAuth: () => auth.value }));

// The engine forms stand in as a record of what each screen hands them; like
// the real ones, each keeps the configuration it was first shown with.
const forms = vi.hoisted(() => ({ last: null as null | { form: string; props: Record<string, unknown> } }));
vi.mock('./testFormsAndResults', async (importOriginal) => {
  const { useState } = await import('react');
  const stand = (form: string) =>
    function Form(shown: Record<string, unknown> & { onExit: () => void }) {
      const [props] = useState(shown);
      forms.last = { form, props };
      return (
        <button type="button" onClick={props.onExit}>
          exit {form}
        </button>
      );
    };
  return {
    ...(await importOriginal<object>()),
    TestInterfaceBase: stand('base'),
    CombinedTestInterface: stand('combined'),
    VariantTestInterface: stand('variant'),
    TopicTestInterface: stand('topic'),
  };
});

beforeEach(() => {
  auth.value = { user: null, isLoading: false };
  forms.last = null;
});

function show(Screen: () => React.ReactNode, path: string) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <LanguageProvider>
        <Screen />
      </LanguageProvider>
    </MemoryRouter>,
  );
}

const config = () => {
  const { onExit: _, ...props } = forms.last?.props ?? {};
  return { form: forms.last?.form, ...props };
};
const exitTest = () => fireEvent.click(screen.getByRole('button', { name: /^exit / }));
const SAVED = '{"currentQuestion":3}';

describe('random test', () => {
  it.each([
    [
      20,
      null,
      {
        form: 'base',
        dataSource: '/barcha.json',
        testName: 'Test (20 ta)',
        questionCount: 20,
        timeLimit: 1500,
        randomize: true,
        variant: 0,
      },
    ],
    [
      20,
      'u1',
      {
        form: 'base',
        dataSource: '/barcha.json',
        testName: 'Test (20 ta)',
        questionCount: 20,
        timeLimit: 1500,
        randomize: true,
        variant: 99,
      },
    ],
    [
      50,
      null,
      {
        form: 'combined',
        dataSources: ['/barcha.json'],
        testName: 'Test (50 ta)',
        questionCount: 50,
        timeLimit: 3000,
        randomize: true,
      },
    ],
    [
      75,
      null,
      {
        form: 'combined',
        dataSources: ['/barcha.json'],
        testName: 'Test (75 ta)',
        questionCount: 75,
        timeLimit: 4500,
        randomize: true,
      },
    ],
    [
      100,
      'u1',
      {
        form: 'combined',
        dataSources: ['/barcha.json'],
        testName: 'Test (100 ta)',
        questionCount: 100,
        timeLimit: 6000,
        randomize: true,
      },
    ],
  ])('%d questions (user %s) start with the table configuration and keep the marker', (count, userId, expected) => {
    auth.value = { user: userId ? { id: userId } : null, isLoading: false };
    show(TestIshlash, '/test-ishlash');
    fireEvent.click(screen.getByRole('button', { name: new RegExp(`^${count}\\s?savol`) }));
    expect(screen.getByText(`${count} ta tasodifiy savol • ${expected.timeLimit / 60} daqiqa`)).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: /Testni boshlash/ }));
    expect(config()).toEqual(expected);
    const marker = JSON.parse(localStorage.getItem('testIshlash_activeTest') ?? 'null');
    expect(marker).toEqual({
      testStarted: true,
      activeSession: {
        testStateKey: count === 20 ? 'testState_base_/barcha.json_20' : `testState_combined_${count}`,
        dataFile: 'barcha.json',
      },
      questionCount: count,
    });
    exitTest();
    expect(localStorage.getItem('testIshlash_activeTest')).toBeNull();
    expect(screen.getByRole('heading', { name: 'Test ishlash' })).toBeInTheDocument();
  });

  it('resumes at once from a marker whose saved state exists, in the form of its count', () => {
    localStorage.setItem('testState_combined_75', SAVED);
    localStorage.setItem(
      'testIshlash_activeTest',
      JSON.stringify({
        testStarted: true,
        activeSession: { testStateKey: 'testState_combined_75', dataFile: 'barcha.json' },
        questionCount: 75,
      }),
    );
    show(TestIshlash, '/test-ishlash');
    expect(screen.queryByRole('heading', { name: 'Test ishlash' })).toBeNull();
    expect(config()).toMatchObject({ form: 'combined', questionCount: 75, dataSources: ['/barcha.json'] });
  });

  it('a marker with an invalid count resumes the 20-question base form', () => {
    localStorage.setItem('testState_combined_50', SAVED);
    localStorage.setItem(
      'testIshlash_activeTest',
      JSON.stringify({
        testStarted: true,
        activeSession: { testStateKey: 'testState_combined_50', dataFile: 'barcha.json' },
        questionCount: '50',
      }),
    );
    show(TestIshlash, '/test-ishlash');
    expect(config()).toMatchObject({ form: 'base', questionCount: 20, dataSource: '/barcha.json' });
  });

  it('a test resumed during the sign-in check is stored under 99 once the learner is known', () => {
    localStorage.setItem('testState_base_/barcha.json_20', SAVED);
    localStorage.setItem(
      'testIshlash_activeTest',
      JSON.stringify({
        testStarted: true,
        activeSession: { testStateKey: 'testState_base_/barcha.json_20', dataFile: 'barcha.json' },
        questionCount: 20,
      }),
    );
    auth.value = { user: null, isLoading: true };
    const view = show(TestIshlash, '/test-ishlash');
    expect(config()).toMatchObject({ form: 'base', variant: 0 });
    auth.value = { user: { id: 'u1' }, isLoading: false };
    view.rerender(
      <MemoryRouter initialEntries={['/test-ishlash']}>
        <LanguageProvider>
          <TestIshlash />
        </LanguageProvider>
      </MemoryRouter>,
    );
    expect(config()).toMatchObject({ form: 'base', variant: 99 });
  });

  it('leaving without starting shows 20 again on the next visit', () => {
    const first = show(TestIshlash, '/test-ishlash');
    fireEvent.click(screen.getByRole('button', { name: /^100\s?savol/ }));
    expect(screen.getByRole('button', { name: /^100\s?savol/ })).toHaveAttribute('aria-pressed', 'true');
    first.unmount();
    show(TestIshlash, '/test-ishlash');
    expect(screen.getByText('20 ta tasodifiy savol • 25 daqiqa')).toBeInTheDocument();
  });
});

describe('real examination', () => {
  it('opens in the examination while the marker reads "1", and stores under 97', () => {
    localStorage.setItem('realImtihon_activeTest', '1');
    show(RealImtihon, '/real-imtihon');
    expect(config()).toEqual({
      form: 'base',
      dataSource: '/barcha.json',
      testName: 'Real imtihon',
      questionCount: 20,
      timeLimit: 1500,
      randomize: true,
      variant: 97,
    });
    exitTest();
    expect(localStorage.getItem('realImtihon_activeTest')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: /Imtihonni boshlash/ }));
    expect(localStorage.getItem('realImtihon_activeTest')).toBe('1');
  });
});

describe('ticket variants', () => {
  const ticket = (n: number) => screen.getByRole('button', { name: String(n) });
  const startButton = () => screen.getByRole('button', { name: /Variantni tanlang|Testni boshlash/ });

  it('shows a spinner while the account check runs', () => {
    auth.value = { user: null, isLoading: true };
    show(Variant, '/variant');
    expect(screen.getByText('Yuklanmoqda...')).toBeInTheDocument();
  });

  it('two clicks on one ticket start it; a click on another only moves the selection', () => {
    show(Variant, '/variant');
    expect(startButton()).toBeDisabled();
    fireEvent.click(ticket(3));
    fireEvent.click(ticket(5));
    expect(forms.last).toBeNull();
    expect(screen.getByText('Variant 5')).toBeInTheDocument();
    fireEvent.click(ticket(5));
    expect(config()).toEqual({ form: 'variant', variant: 5 });
    expect(localStorage.getItem('variant_activeTest')).toBe('{"testStarted":true,"selectedVariant":5}');
    exitTest();
    expect(localStorage.getItem('variant_activeTest')).toBeNull();
    expect(startButton()).toBeDisabled();
    expect(ticket(5)).toHaveAttribute('aria-pressed', 'false');
  });

  it('the start button starts the selected ticket; a language switch keeps the selection', () => {
    show(Variant, '/variant');
    fireEvent.click(ticket(64));
    fireEvent.click(screen.getByRole('button', { name: 'Русский' }));
    expect(screen.getByRole('heading', { name: 'Выберите вариант' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: /Начать тест|Testni boshlash/ }));
    expect(config()).toEqual({ form: 'variant', variant: 64 });
  });

  it('colours each ticket by its best local result; a topic result colours the ticket of its number', () => {
    const results = [
      { variant: 5, bestScore: 18, totalQuestions: 20 },
      { variant: 6, bestScore: 17, totalQuestions: 20 },
      // Topic "35a" (34 questions) is stored under 35.
      { variant: 35, bestScore: 31, totalQuestions: 34 },
      { variant: 64, bestScore: 14, totalQuestions: 15 },
    ];
    localStorage.setItem(VARIANT_RESULTS_KEY, JSON.stringify(results));
    show(Variant, '/variant');
    const statuses = () => Object.fromEntries([5, 6, 7, 35, 64].map((n) => [n, ticket(n).getAttribute('data-status')]));
    expect(statuses()).toEqual({ 5: 'success', 6: 'failed', 7: 'default', 35: 'success', 64: 'success' });

    // A save made elsewhere (topic "7", 19 questions, 16 right) is followed at once.
    localStorage.setItem(
      VARIANT_RESULTS_KEY,
      JSON.stringify([...results, { variant: 7, bestScore: 16, totalQuestions: 19 }]),
    );
    act(() => void window.dispatchEvent(new Event(VARIANT_RESULTS_CHANGED)));
    expect(statuses()[7]).toBe('failed');
  });

  it('resumes a ticket whose saved state exists', () => {
    localStorage.setItem('testState_variant_12', SAVED);
    localStorage.setItem('variant_activeTest', '{"testStarted":true,"selectedVariant":12}');
    show(Variant, '/variant');
    expect(config()).toEqual({ form: 'variant', variant: 12 });
  });
});

describe('topic tests', () => {
  const topic = (name: string) => screen.getByRole('button', { name });

  it('starts the chosen topic with its name in the interface language', () => {
    show(MavzuliTestlar, '/mavzuli');
    fireEvent.click(topic('Yangi savollar'));
    expect(screen.getByText('Tanlangan mavzu')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Ўзбекча' }));
    expect(screen.getByText('Танланган мавзу')).toBeInTheDocument();
    fireEvent.click(topic('Янги саволлар'));
    expect(config()).toEqual({ form: 'topic', topicId: '35a', topicName: 'Янги саволлар' });
    expect(localStorage.getItem('mavzuli_activeTest_desktop')).toBe('{"testStarted":true,"selectedTopic":"35a"}');
    exitTest();
    expect(localStorage.getItem('mavzuli_activeTest_desktop')).toBeNull();
    expect(screen.getByRole('button', { name: /Мавзуни|Mavzuni tanlang/ })).toBeDisabled();
  });

  it("resumes only the signed-in learner's own topic; the other marker stays", () => {
    localStorage.setItem('testState_mavzuli_5', SAVED);
    localStorage.setItem('testState_mavzuli_34', SAVED);
    localStorage.setItem('mavzuli_activeTest_desktop', '{"testStarted":true,"selectedTopic":"5"}');
    localStorage.setItem('mavzuli_activeTest_u1', '{"testStarted":true,"selectedTopic":"34"}');
    auth.value = { user: { id: 'u1' }, isLoading: true };
    const view = show(MavzuliTestlar, '/mavzuli');
    expect(screen.getByText('Yuklanmoqda...')).toBeInTheDocument();
    auth.value = { user: { id: 'u1' }, isLoading: false };
    view.rerender(
      <MemoryRouter initialEntries={['/mavzuli']}>
        <LanguageProvider>
          <MavzuliTestlar />
        </LanguageProvider>
      </MemoryRouter>,
    );
    expect(config()).toEqual({ form: 'topic', topicId: '34', topicName: 'Teng ahamiyatli chorrahalar' });
    act(() => exitTest());
    expect(localStorage.getItem('mavzuli_activeTest_u1')).toBeNull();
    expect(localStorage.getItem('mavzuli_activeTest_desktop')).toBe('{"testStarted":true,"selectedTopic":"5"}');
  });
});
