import { act, configure, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { record } from '../records.testing';

// Guards against a hang, not measures of speed: these screens render slowly under load.
vi.setConfig({ testTimeout: 30_000 });
configure({ asyncUtilTimeout: 10_000 });

const auth = vi.hoisted(() => ({ user: { id: 'a' } as { id: string } | null }));
vi.mock('../../account/AuthProvider', () => ({ useAuth: () => ({ user: auth.user }) }));
vi.mock('../../engine/questionState', () => ({
  fetchWrongIds: vi.fn(),
  fetchSavedIds: vi.fn(),
  clearWrong: vi.fn(),
  toggleSaved: vi.fn(),
  SaveQuestionButton: ({ globalId }: { globalId?: string }) =>
    globalId ? <button type="button">save {globalId}</button> : null,
}));
vi.mock('../../shell/toast', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));
vi.mock('../idPool', () => ({
  recordsForIds: vi.fn(async (ids: string[]) => ids.filter((id) => id !== 'unknown').map((id) => record(id))),
}));

const { clearWrong, fetchSavedIds, fetchWrongIds, toggleSaved } = await import('../../engine/questionState');
const { toast } = await import('../../shell/toast');
const { LanguageProvider } = await import('../../shell/language');
const { SavedWrongList } = await import('./SavedWrongList');

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

const view = (mode: 'wrong' | 'saved') => (
  <MemoryRouter>
    <LanguageProvider>
      <SavedWrongList mode={mode} />
    </LanguageProvider>
  </MemoryRouter>
);
const placeholderCards = () => screen.getByRole('status').querySelectorAll('[aria-hidden="true"]').length;
const headings = () => screen.queryAllByRole('heading', { level: 2 }).map((h) => h.textContent);

beforeEach(() => {
  auth.user = { id: 'a' };
});
afterEach(() => vi.clearAllMocks());

describe('SavedWrongList', () => {
  it('shows the sign-in prompt to no one signed in, linking to "/auth" without a return route', () => {
    auth.user = null;
    render(view('saved'));
    expect(screen.getByText("Bu bo'limni ko'rish uchun hisobingizga kiring.")).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Kirish' })).toHaveAttribute('href', '/auth');
    expect(fetchSavedIds).not.toHaveBeenCalled();
  });

  it('shows the remembered number of placeholders, then as many as identifiers arrived, and remembers it', async () => {
    localStorage.setItem('list-count:saved', '4');
    const ids = deferred<string[]>();
    vi.mocked(fetchSavedIds).mockReturnValue(ids.promise);
    render(view('saved'));
    expect(placeholderCards()).toBe(4);
    expect(fetchSavedIds).toHaveBeenCalledWith(200);
    await act(async () => ids.resolve(['t_1_q_1', 'unknown', 't_1_q_3']));
    expect(localStorage.getItem('list-count:saved')).toBe('3');
    expect(headings()).toEqual(['1. Savol t_1_q_1', '2. Savol t_1_q_3']);
    expect(screen.getByText('2 ta savol')).toBeInTheDocument();
  });

  it('drops a load that a newer one overtook', async () => {
    const first = deferred<string[]>();
    vi.mocked(fetchWrongIds).mockReturnValueOnce(first.promise).mockResolvedValueOnce(['t_2_q_2']);
    const { rerender } = render(view('wrong'));
    auth.user = { id: 'b' };
    rerender(view('wrong'));
    expect(await screen.findByRole('heading', { name: '1. Savol t_2_q_2' })).toBeInTheDocument();
    await act(async () => first.resolve(['t_1_q_1']));
    expect(headings()).toEqual(['1. Savol t_2_q_2']);
  });

  it('takes a saved question off only when the service says it is no longer saved', async () => {
    vi.mocked(fetchSavedIds).mockResolvedValue(['t_1_q_1', 't_1_q_2']);
    render(view('saved'));
    const buttons = await screen.findAllByRole('button', { name: 'Saqlanganlardan olib tashlash' });
    vi.mocked(toggleSaved).mockResolvedValueOnce(null);
    await userEvent.click(buttons[0]);
    expect(headings()).toHaveLength(2);
    vi.mocked(toggleSaved).mockResolvedValueOnce(false);
    await userEvent.click(buttons[0]);
    expect(headings()).toEqual(['1. Savol t_1_q_2']);
    expect(toggleSaved).toHaveBeenLastCalledWith('t_1_q_1');
    expect(toast.error).not.toHaveBeenCalled();
  });

  it('shows the spinner on a card while its action runs; a failed clear shows the notification', async () => {
    vi.mocked(fetchWrongIds).mockResolvedValue(['t_1_q_1', 't_1_q_2']);
    render(view('wrong'));
    const [first] = await screen.findAllByRole('button', { name: "Ro'yxatdan olib tashlash" });
    const answer = deferred<boolean>();
    vi.mocked(clearWrong).mockReturnValueOnce(answer.promise);
    await userEvent.click(first);
    expect(first).toBeDisabled();
    expect(first.querySelector('.animate-spin')).not.toBeNull();
    await act(async () => answer.resolve(false));
    expect(toast.error).toHaveBeenCalledWith("Tozalab bo'lmadi. Qayta urinib ko'ring.");
    expect(first).toBeEnabled();
    expect(headings()).toHaveLength(2);
    // Every card of the wrong list also carries the save button.
    expect(screen.getByRole('button', { name: 'save t_1_q_2' })).toBeInTheDocument();
  });

  it('clears the whole list after the confirmation; cancelling only closes it', async () => {
    vi.mocked(fetchWrongIds).mockResolvedValue(['t_1_q_1']);
    render(view('wrong'));
    await userEvent.click(await screen.findByRole('button', { name: 'Tozalash' }));
    await userEvent.click(screen.getByRole('button', { name: 'Bekor qilish' }));
    expect(clearWrong).not.toHaveBeenCalled();
    vi.mocked(clearWrong).mockResolvedValueOnce(true);
    await userEvent.click(screen.getByRole('button', { name: 'Tozalash' }));
    expect(screen.getByRole('alertdialog')).toHaveTextContent("Xatolar ro'yxatini tozalash?");
    await userEvent.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Tozalash' }));
    expect(clearWrong).toHaveBeenCalledWith();
    expect(await screen.findByText("Hozircha xato javob yo'q")).toBeInTheDocument();
    expect(toast.success).toHaveBeenCalledWith("Xatolar ro'yxati tozalandi");
    expect(screen.getByRole('link', { name: 'Test ishlash' })).toHaveAttribute('href', '/test-ishlash');
  });
});
