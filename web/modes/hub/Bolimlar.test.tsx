import { act, configure, render, screen, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

// Guards against a hang, not measures of speed: these screens render slowly under load.
vi.setConfig({ testTimeout: 30_000 });
configure({ asyncUtilTimeout: 10_000 });

const auth = vi.hoisted(() => ({ user: { id: 'a' } as { id: string } | null }));
vi.mock('../../account/AuthProvider', () => ({ useAuth: () => ({ user: auth.user }) }));
vi.mock('../../engine/questionState', () => ({ countQuestionState: vi.fn() }));

const { countQuestionState } = await import('../../engine/questionState');
const { LanguageProvider } = await import('../../shell/language');
const { Bolimlar } = await import('./Bolimlar');

const view = () => (
  <MemoryRouter>
    <LanguageProvider>
      <Bolimlar />
    </LanguageProvider>
  </MemoryRouter>
);
const badges = () =>
  screen.queryAllByRole('img', { name: / ta$/ }).map((b) => [b.closest('a')?.getAttribute('href'), b.textContent]);

beforeEach(() => {
  auth.user = { id: 'a' };
});
afterEach(() => vi.clearAllMocks());

describe('sections hub', () => {
  it('shows the eight sections with descriptions, and no badges or counts while signed out', () => {
    auth.user = null;
    render(view());
    expect(screen.getByRole('heading', { level: 1, name: "Bo'limlar" })).toBeInTheDocument();
    expect(within(screen.getByRole('main')).getAllByRole('link')).toHaveLength(8);
    expect(screen.getByText("Eng ko'p xato qilgan savollaringiz ro'yxati")).toBeInTheDocument();
    expect(screen.getByRole('img', { name: 'Kirish talab qilinadi' })).toBeInTheDocument();
    expect(countQuestionState).not.toHaveBeenCalled();
    expect(badges()).toEqual([]);
  });

  it.each([
    [
      { wrong: 3, saved: 1 },
      [
        ['/xatolarim', '3'],
        ['/saqlangan', '1'],
      ],
    ],
    [{ wrong: 150, saved: 0 }, [['/xatolarim', '99+']]],
    [{ wrong: 0, saved: 0 }, []],
  ])('counts %j give the badges %j', async (counts, expected) => {
    vi.mocked(countQuestionState).mockResolvedValue(counts);
    render(view());
    await act(async () => {});
    expect(badges()).toEqual(expected);
  });

  it('drops counts that arrive after the learner changed', async () => {
    let first!: (c: { wrong: number; saved: number }) => void;
    vi.mocked(countQuestionState)
      .mockReturnValueOnce(new Promise((resolve) => (first = resolve)))
      .mockResolvedValueOnce({ wrong: 2, saved: 0 });
    const { rerender } = render(view());
    auth.user = { id: 'b' };
    rerender(view());
    await act(async () => {});
    await act(async () => first({ wrong: 9, saved: 9 }));
    expect(badges()).toEqual([['/xatolarim', '2']]);
  });
});
