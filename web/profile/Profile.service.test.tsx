// The profile screen against the local account service: the learner's real
// rows, read through the page's own client.
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { describe, expect, inject, it, vi } from 'vitest';

vi.mock('../shell/toast', () => ({ toast: Object.assign(vi.fn(), { success: vi.fn(), error: vi.fn() }) }));
const { toast } = await import('../shell/toast');
const { AuthProvider } = await import('../account/AuthProvider');
const { Profile } = await import('./Profile');
const { getBackendClient } = await import('../account/backendClient');

const service = inject('localService');
const SESSION_KEY = 'sb-127-auth-token';

interface Row {
  variant: number;
  correct: number;
  total?: number;
  seconds?: number | null;
  hoursAgo: number;
}

describe.runIf(service)('profile with the local service', () => {
  async function admin<T>(sql: string, values: unknown[] = []): Promise<T[]> {
    const pg = (await import('pg')).default;
    const client = new pg.Client({ connectionString: service!.adminUrl });
    await client.connect();
    try {
      return (await client.query(sql, values)).rows as T[];
    } finally {
      await client.end();
    }
  }

  /** A new learner with the given results, signed in as the client would have left it. */
  async function learner(
    opts: { fullName?: string; username?: string; rows?: Row[]; registeredHoursAgo?: number } = {},
  ) {
    const { createAccount } = await import('../../service/local/accounts');
    const email = `profile-${crypto.randomUUID().slice(0, 8)}@rulmon.test`;
    const password = 'profile-test-password';
    const id = await createAccount(service!.adminUrl, {
      email,
      password,
      confirmed: true,
      fullName: opts.fullName ?? '',
    });
    await admin(
      "update public.profiles set username = $2, full_name = nullif($3, ''), created_at = now() - make_interval(hours => $4) where id = $1",
      [id, opts.username ?? null, opts.fullName ?? '', opts.registeredHoursAgo ?? 0],
    );
    const rows = opts.rows ?? [];
    if (rows.length > 0) {
      await admin(
        `insert into public.test_results (user_id, variant, correct_answers, total_questions, time_taken_seconds, completed_at)
         select $1, r.variant, r.correct, r.total, r.seconds, now() - make_interval(hours => r.hours)
         from unnest($2::int[], $3::int[], $4::int[], $5::int[], $6::int[]) as r(variant, correct, total, seconds, hours)`,
        [
          id,
          rows.map((r) => r.variant),
          rows.map((r) => r.correct),
          rows.map((r) => r.total ?? 20),
          rows.map((r) => (r.seconds === undefined ? 600 : r.seconds)),
          rows.map((r) => r.hoursAgo),
        ],
      );
    }
    const res = await fetch(`${service!.url}/auth/v1/token?grant_type=password`, {
      method: 'POST',
      headers: { apikey: service!.anonKey, 'Content-Type': 'application/json' },
      body: JSON.stringify({ email, password }),
    });
    localStorage.setItem(SESSION_KEY, JSON.stringify(await res.json()));
    return { id, email };
  }

  async function open() {
    const router = createMemoryRouter(
      [
        { path: '/profile', element: <Profile /> },
        { path: '*', element: <p>elsewhere</p> },
      ],
      { initialEntries: ['/profile'] },
    );
    render(
      <AuthProvider>
        <RouterProvider router={router} />
      </AuthProvider>,
    );
    await screen.findByText("Profil ma'lumotlari");
    return router;
  }

  const bestList = async () =>
    within(await screen.findByRole('list', { name: "Variant bo'yicha eng yaxshi natijalar" }));
  const tile = (label: string) => screen.getByText(label).closest('.p-4')!.querySelector('p')!.textContent;

  it('best of each result number with its percent and colour; the tiles; times', async () => {
    await learner({
      fullName: 'Alisher Navoiy',
      username: 'navoiy',
      rows: [
        { variant: 5, correct: 17, hoursAgo: 1, seconds: 0 },
        { variant: 5, correct: 19, hoursAgo: 2, seconds: 75 },
        { variant: 12, correct: 16, hoursAgo: 3, seconds: null },
        { variant: 97, correct: 15, hoursAgo: 4, seconds: 7200 },
        { variant: 3, correct: 10, hoursAgo: 5, seconds: 0 },
      ],
    });
    await open();
    const list = await bestList();
    const items = list.getAllByRole('listitem');
    expect(items.map((li) => li.querySelector('.font-medium')!.textContent)).toEqual([
      'Variant 3',
      'Variant 5',
      'Variant 12',
      'Variant 97',
    ]);
    const [three, five, twelve, exam] = items;
    expect(five).toHaveTextContent('19 / 20');
    expect(five).toHaveTextContent('95%');
    expect(five).toHaveTextContent('01:15');
    expect(five).toHaveAttribute('data-good', 'true');
    expect(twelve).toHaveTextContent('80%');
    expect(twelve).toHaveTextContent('--:--');
    expect(twelve).toHaveAttribute('data-good', 'true');
    expect(exam).toHaveTextContent('75%');
    expect(exam).toHaveTextContent('120:00');
    expect(exam).toHaveAttribute('data-good', 'false');
    expect(three).toHaveTextContent('--:--');

    expect(tile('Jami testlar')).toBe('5');
    expect(tile('Variantlar')).toBe('4');
    expect(tile("To'g'ri javoblar")).toBe('77');
    expect(tile("Noto'g'ri javoblar")).toBe('23');

    // The header's name comes from the account's own profile read, which may finish later.
    const header = screen.getByRole('banner');
    await waitFor(() => expect(within(header).getByRole('heading', { level: 1 })).toHaveTextContent('Alisher Navoiy'));
    expect(header).toHaveTextContent('@navoiy');
  });

  it('130 stored results: only the newest 100 count', async () => {
    const rows: Row[] = Array.from({ length: 130 }, (_, i) => ({
      variant: i < 100 ? 1 + (i % 10) : 50,
      correct: 18,
      hoursAgo: i + 1,
    }));
    await learner({ rows });
    await open();
    const list = await bestList();
    expect(list.getAllByRole('listitem')).toHaveLength(10);
    expect(list.queryByText('Variant 50')).toBeNull();
    expect(tile('Jami testlar')).toBe('100');
    expect(tile("To'g'ri javoblar")).toBe('1800');
  });

  it.each([
    [1, '0 kun'],
    [49, '2 kun'],
  ])('registered %i hours ago reads %s; without results the empty card shows', async (hours, text) => {
    await learner({ registeredHoursAgo: hours });
    await open();
    const label = screen.getByText("Ro'yxatdan o'tgan");
    await waitFor(() => expect(label.closest('div')!.querySelector('dd')).toHaveTextContent(text));
    expect(await screen.findByText("Hali test natijalaringiz yo'q")).toBeInTheDocument();
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Foydalanuvchi');
  });

  it('saving trims the fields and stores blanks as null', async () => {
    const { id } = await learner({ fullName: 'Eski Ism', username: 'eski' });
    await open();
    await waitFor(() => expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Eski Ism'));
    fireEvent.click(screen.getByRole('button', { name: 'Tahrirlash' }));
    expect(screen.getByLabelText("To'liq ism")).toHaveValue('Eski Ism');
    fireEvent.change(screen.getByLabelText("To'liq ism"), { target: { value: '  Yangi Ism  ' } });
    fireEvent.change(screen.getByLabelText('Foydalanuvchi nomi'), { target: { value: '     ' } });
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Saqlash' }));
    });
    await waitFor(() => expect(screen.getByRole('button', { name: 'Tahrirlash' })).toBeInTheDocument());
    expect(toast.success).toHaveBeenCalledWith('Profil muvaffaqiyatli yangilandi');
    expect(await admin('select username, full_name from public.profiles where id = $1', [id])).toEqual([
      { username: null, full_name: 'Yangi Ism' },
    ]);
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Yangi Ism');
    expect(screen.getByText('Foydalanuvchi nomi').closest('div')!.querySelector('dd')).toHaveTextContent(/^-$/);
    expect(screen.getByRole('banner')).not.toHaveTextContent('@eski');
  });

  it('a session that ends while the screen is open leads to the sign-in route in place of the screen', async () => {
    await learner({ fullName: 'Chiqadigan' });
    const router = await open();
    // Ended elsewhere (another part of the page, or a refused renewal): the client reports SIGNED_OUT.
    await act(async () => {
      await (await getBackendClient()).auth.signOut({ scope: 'local' });
    });
    await screen.findByText('elsewhere');
    expect(router.state.location.pathname).toBe('/auth');
    expect(router.state.historyAction).toBe('REPLACE');
    expect(localStorage.getItem(SESSION_KEY)).toBeNull();
  });

  it('a new user record after the page is shown again reads the results and the profile anew, also during an edit', async () => {
    const { id } = await learner({ fullName: 'Saqlangan Ism', rows: [{ variant: 2, correct: 20, hoursAgo: 2 }] });
    await open();
    await waitFor(() => expect(tile('Jami testlar')).toBe('1'));
    fireEvent.click(screen.getByRole('button', { name: 'Tahrirlash' }));
    await waitFor(() => expect(screen.getByLabelText("To'liq ism")).toHaveValue('Saqlangan Ism'));
    fireEvent.change(screen.getByLabelText("To'liq ism"), { target: { value: 'Yozilmagan' } });
    await admin(
      'insert into public.test_results (user_id, variant, correct_answers, total_questions) values ($1, 3, 10, 20)',
      [id],
    );
    await act(async () => {
      document.dispatchEvent(new Event('visibilitychange', { bubbles: true }));
    });
    await waitFor(() => expect(tile('Jami testlar')).toBe('2'));
    await waitFor(() => expect(screen.getByLabelText("To'liq ism")).toHaveValue('Saqlangan Ism'));
  });
});
