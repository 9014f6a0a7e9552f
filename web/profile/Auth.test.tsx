// The sign-in form over a stand-in account provider: value checks, the lock
// and the warning, and where a sign-in leads.
import { act, fireEvent, render, screen } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AuthContextValue } from '../account/AuthProvider';

const auth: AuthContextValue = {
  user: null,
  profile: null,
  isLoading: false,
  signIn: vi.fn(),
  signOut: vi.fn(),
  refreshProfile: vi.fn(),
};
vi.mock('../account/AuthProvider', () => ({ useAuth: () => auth }));
// The screen loads the service client as it opens; the stand-in provider needs none.
vi.mock('../account/backendClient', () => ({ getBackendClient: vi.fn(async () => ({})) }));
const { Auth } = await import('./Auth');

const signIn = vi.mocked(auth.signIn);
const LOCKED = " soniyadan so'ng qayta urinib ko'ring";
const refused = { error: new Error('Invalid login credentials') };

function open(state?: unknown) {
  const router = createMemoryRouter(
    [
      { path: '/auth', element: <Auth /> },
      { path: '*', element: <p>elsewhere</p> },
    ],
    { initialEntries: ['/', { pathname: '/auth', state }], initialIndex: 1 },
  );
  render(<RouterProvider router={router} />);
  return router;
}

const emailField = () => document.getElementById('login-email') as HTMLInputElement;
const passwordField = () => document.getElementById('login-password') as HTMLInputElement;
const submitButton = () => screen.getByRole('button', { name: /Kirish|soniyadan|Tekshirilmoqda/ });

async function submit(email: string, password: string) {
  fireEvent.change(emailField(), { target: { value: email } });
  fireEvent.change(passwordField(), { target: { value: password } });
  await act(async () => {
    fireEvent.submit(emailField().form!);
  });
}

beforeEach(() => {
  Object.assign(auth, { user: null, isLoading: false });
  signIn.mockReset();
});
afterEach(() => vi.useRealTimers());

describe('value checks', () => {
  it.each([
    ['empty e-mail', '', 'secret1', "Email manzili noto'g'ri"],
    ['domain without a dot', 'learner@mail', 'secret1', "Email manzili noto'g'ri"],
    ['five-character password', 'learner@mail.uz', 'abcde', "Parol kamida 6 ta belgidan iborat bo'lishi kerak"],
    ['both wrong: only the e-mail message', 'learner@mail', 'abc', "Email manzili noto'g'ri"],
  ])('%s', async (_, email, password, text) => {
    open();
    await submit(email, password);
    expect(screen.getByRole('alert')).toHaveTextContent(text);
    expect(screen.getAllByRole('alert')).toHaveLength(1);
    expect(signIn).not.toHaveBeenCalled();
  });

  it('six spaces pass and go to the service unchanged; the message clears', async () => {
    signIn.mockResolvedValue({ error: null });
    open();
    await submit('learner@mail', 'secret1');
    expect(screen.getByRole('alert')).toBeInTheDocument();
    await submit('learner@mail.uz', '      ');
    expect(signIn).toHaveBeenCalledWith('learner@mail.uz', '      ');
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('failures', () => {
  it('the third error locks for 30 s counting down each second; the fourth locks again; the fifth warns', async () => {
    vi.useFakeTimers();
    signIn.mockResolvedValue(refused);
    open();
    await submit('learner@mail.uz', 'wrong-1');
    await submit('learner@mail.uz', 'wrong-2');
    expect(submitButton()).toHaveTextContent('Kirish');
    await submit('learner@mail.uz', 'wrong-3');
    expect(screen.getByRole('alert')).toHaveTextContent("Email yoki parol noto'g'ri");
    expect(submitButton()).toHaveTextContent(`30${LOCKED}`);
    expect(submitButton()).toBeDisabled();

    act(() => vi.advanceTimersByTime(1000));
    expect(submitButton()).toHaveTextContent(`29${LOCKED}`);
    // Enter while locked sends nothing and only clears the message.
    await submit('learner@mail.uz', 'wrong-x');
    expect(signIn).toHaveBeenCalledTimes(3);
    expect(screen.queryByRole('alert')).toBeNull();
    act(() => vi.advanceTimersByTime(28_000));
    expect(submitButton()).toHaveTextContent(`1${LOCKED}`);
    act(() => vi.advanceTimersByTime(1000));
    expect(submitButton()).toHaveTextContent(/^Kirish$/);
    expect(submitButton()).toBeEnabled();

    await submit('learner@mail.uz', 'wrong-4');
    expect(submitButton()).toHaveTextContent(`30${LOCKED}`);
    expect(screen.queryByText("Ko'p urinish. Biroz kuting.")).toBeNull();
    act(() => vi.advanceTimersByTime(30_000));
    await submit('learner@mail.uz', 'wrong-5');
    expect(screen.getByText("Ko'p urinish. Biroz kuting.")).toBeInTheDocument();

    // A success clears the count and the lock.
    act(() => vi.advanceTimersByTime(30_000));
    signIn.mockResolvedValue({ error: null });
    await submit('learner@mail.uz', 'right-password');
    expect(screen.queryByText("Ko'p urinish. Biroz kuting.")).toBeNull();
    expect(submitButton()).toHaveTextContent(/^Kirish$/);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('an unknown error shows its own message; leaving the screen stops the lock timer', async () => {
    vi.useFakeTimers();
    signIn.mockResolvedValue({ error: new TypeError('Failed to fetch') });
    const router = open();
    for (let i = 0; i < 3; i++) await submit('learner@mail.uz', 'secret1');
    expect(screen.getByRole('alert')).toHaveTextContent('Failed to fetch');
    expect(vi.getTimerCount()).toBe(1);
    await act(() => router.navigate('/'));
    expect(vi.getTimerCount()).toBe(0);
  });

  it('the password button shows and hides the text', () => {
    open();
    expect(passwordField().type).toBe('password');
    fireEvent.click(screen.getByRole('button', { name: "Parolni ko'rsatish" }));
    expect(passwordField().type).toBe('text');
    fireEvent.click(screen.getByRole('button', { name: 'Parolni yashirish' }));
    expect(passwordField().type).toBe('password');
  });
});

describe('where the screen leads', () => {
  it('shows only a spinner while the start-up check runs', () => {
    auth.isLoading = true;
    open();
    expect(screen.getByRole('status')).toBeInTheDocument();
    expect(emailField()).toBeNull();
  });

  it.each([
    ['no returnTo', undefined, '/'],
    ['an empty returnTo', { returnTo: '' }, '/'],
    ['a returnTo route', { returnTo: '/xatolarim' }, '/xatolarim'],
    ['an absolute returnTo', { returnTo: 'https://example.com/xatolarim' }, '/'],
    ['a protocol-relative returnTo', { returnTo: '//example.com/xatolarim' }, '/'],
    ['a protocol-relative returnTo with a backslash', { returnTo: '/\\example.com/xatolarim' }, '/'],
    ['a script address', { returnTo: 'javascript:alert(1)' }, '/'],
    ['a path that resolves to two leading slashes', { returnTo: '/..//example.com' }, '/'],
    ['a path with a dot segment before two slashes', { returnTo: '/.//x' }, '/'],
    ['a path with encoded dots before two slashes', { returnTo: '/%2e%2e//x' }, '/'],
  ])('opened while signed in with %s replaces the entry', async (_, state, target) => {
    auth.user = { id: 'u1', email: 'a@b.uz', phone: '' };
    const router = open(state);
    await screen.findByText('elsewhere');
    expect(router.state.location.pathname).toBe(target);
    expect(router.state.historyAction).toBe('REPLACE');
  });
});
