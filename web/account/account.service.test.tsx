// The account layer against the local account service. `make test-service`
// starts the service and runs this file; without it (plain page tests) only
// the checks that need no service run.
import { act, render, renderHook, screen, waitFor } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { afterEach, beforeAll, describe, expect, inject, it, onTestFinished, vi } from 'vitest';

vi.mock('../shell/toast', () => ({ toast: vi.fn() }));
const { toast } = await import('../shell/toast');
const { AuthProvider, useAuth } = await import('./AuthProvider');
const { useRequireUser } = await import('./useRequireUser');
const { getBackendClient } = await import('./backendClient');
type AuthContextValue = ReturnType<typeof useAuth>;

const service = inject('localService');
// The client keeps its session under "sb-" + the project reference (the first
// label of the service's host name) + "-auth-token".
const SESSION_KEY = 'sb-127-auth-token';

afterEach(() => {
  vi.unstubAllGlobals();
  vi.mocked(toast).mockClear();
});

it('useAuth outside the provider throws its text', () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  expect(() => renderHook(() => useAuth())).toThrow('useAuth must be used within an AuthProvider');
});

describe.runIf(service)('with the local service', () => {
  let learner: { id: string; email: string; password: string };
  let other: { id: string; email: string; password: string };

  beforeAll(async () => {
    const { createAccount } = await import('../../service/local/accounts');
    const account = async (name: string, fullName: string) => {
      const email = `${name}-${Date.now()}@rulmon.test`;
      const password = 'page-test-password';
      return {
        id: await createAccount(service!.adminUrl, { email, password, confirmed: true, fullName }),
        email,
        password,
      };
    };
    learner = await account('page', 'Sahifa Sinov');
    other = await account('page-other', 'Boshqa Sinov');
  });

  /** Stores a fresh session as the client itself would have left it. */
  async function storeSession() {
    const res = await fetch(`${service!.url}/auth/v1/token?grant_type=password`, {
      method: 'POST',
      headers: { apikey: service!.anonKey, 'Content-Type': 'application/json' },
      body: JSON.stringify({ email: learner.email, password: learner.password }),
    });
    expect(res.status).toBe(200);
    localStorage.setItem(SESSION_KEY, JSON.stringify(await res.json()));
  }

  const seen: { user: string | null; profile: string | null; isLoading: boolean }[] = [];
  let auth: AuthContextValue;
  function Probe() {
    auth = useAuth();
    seen.push({ user: auth.user?.id ?? null, profile: auth.profile?.full_name ?? null, isLoading: auth.isLoading });
    return null;
  }
  /** Starts the provider. */
  const mount = () => {
    seen.length = 0;
    render(
      <AuthProvider>
        <Probe />
      </AuthProvider>,
    );
  };
  /** Starts the provider and waits for its start-up check (`wait` ms at most). */
  const start = async (wait = 1000) => {
    mount();
    await waitFor(() => expect(auth.isLoading).toBe(false), { timeout: wait });
  };

  const networkDown = () => vi.stubGlobal('fetch', vi.fn().mockRejectedValue(new TypeError('fetch failed')));

  /**
   * Holds the answers of the service's user look-ups, as a slow network
   * would, until `release`: then the held requests reach the service
   * (answered) or fail as a lost connection does. Later look-ups go through.
   */
  function holdUserLookups() {
    const real = globalThis.fetch;
    let open!: (answered: boolean) => void;
    const released = new Promise<boolean>((resolve) => (open = resolve));
    let passing = false;
    const counts = { held: 0, settled: 0 };
    vi.stubGlobal(
      'fetch',
      vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
        const url = input instanceof Request ? input.url : String(input);
        if (passing || !url.includes('/auth/v1/user')) return real(input, init);
        counts.held++;
        try {
          if (!(await released)) throw new TypeError('fetch failed');
          return await real(input, init);
        } finally {
          counts.settled++;
        }
      }),
    );
    return {
      counts,
      release(answered: boolean) {
        passing = true;
        open(answered);
      },
    };
  }

  /**
   * Holds the client's first read of the session after its first user look-up
   * (the start-up check's own read) until `release`; every other read goes through.
   * The read itself is held: held on the network, it would wait for a renewal,
   * and a renewal hands back no session once another sign-in has replaced it.
   */
  async function holdSessionReadAfterLookUp() {
    const client = (await getBackendClient()).auth;
    const getUser = client.getUser.bind(client);
    const getSession = client.getSession.bind(client);
    let lookedUp = false;
    let held: ReturnType<typeof getSession> | undefined;
    let open!: () => void;
    const released = new Promise<void>((resolve) => (open = resolve));
    const spies = [
      vi.spyOn(client, 'getUser').mockImplementationOnce(async () => {
        try {
          return await getUser();
        } finally {
          lookedUp = true;
        }
      }),
      vi.spyOn(client, 'getSession').mockImplementation(() => {
        if (!lookedUp || held) return getSession();
        held = released.then(getSession);
        return held;
      }),
    ];
    onTestFinished(() => spies.forEach((spy) => spy.mockRestore()));
    return { held: () => held, release: () => open() };
  }

  /** Signs the other learner in and waits for their profile. */
  async function signInOther() {
    await act(async () => {
      expect((await auth.signIn(other.email, other.password)).error).toBeNull();
    });
    await waitFor(() => expect(auth.profile?.id).toBe(other.id));
  }

  /** After one more round trip to the service, well after a late answer was handled, the other learner is still the user. */
  async function expectOtherStaysSignedIn() {
    await act(() => auth.refreshProfile());
    expect(auth.user?.id).toBe(other.id);
  }

  /** Moves the stored session's expiry to `seconds` from now; the access token itself is untouched. */
  function storedExpiryIn(seconds: number) {
    const stored = JSON.parse(localStorage.getItem(SESSION_KEY)!) as { refresh_token: string };
    localStorage.setItem(
      SESSION_KEY,
      JSON.stringify({ ...stored, expires_at: Math.floor(Date.now() / 1000) + seconds }),
    );
    return stored.refresh_token;
  }

  async function admin(sql: string, values: unknown[] = []) {
    const pg = (await import('pg')).default;
    const db = new pg.Client({ connectionString: service!.adminUrl });
    await db.connect();
    try {
      await db.query(sql, values);
    } finally {
      await db.end();
    }
  }

  it('first start with nothing stored: signed out, no notice', async () => {
    await start();
    expect(auth.user).toBeNull();
    expect(auth.profile).toBeNull();
    expect(toast).not.toHaveBeenCalled();
  });

  it('a valid stored session gives the user, then the profile', async () => {
    await storeSession();
    await start();
    expect(auth.user?.id).toBe(learner.id);
    await waitFor(() => expect(auth.profile?.full_name).toBe('Sahifa Sinov'));
    const firstUser = seen.findIndex((s) => s.user === learner.id);
    const firstProfile = seen.findIndex((s) => s.profile !== null);
    expect(firstUser).toBeGreaterThanOrEqual(0);
    expect(firstProfile).toBeGreaterThan(firstUser);
    expect(auth.profile).toMatchObject({ id: learner.id, username: null, avatar_url: null });
  });

  it('a refresh without network keeps the session; once the service refuses it, the learner is signed out at once', async () => {
    await storeSession();
    await start();
    expect(auth.user?.id).toBe(learner.id);
    // Due for renewal while the access token is still good for a minute.
    const refreshToken = storedExpiryIn(60);
    const client = await getBackendClient();
    networkDown();
    const refreshes = () =>
      vi.mocked(fetch).mock.calls.filter(([url]) => String(url).includes('grant_type=refresh_token')).length;
    await client.auth.startAutoRefresh();
    // The client tries again after a failed request: no network is no refusal.
    await waitFor(() => expect(refreshes()).toBeGreaterThanOrEqual(2));
    expect(auth.user?.id).toBe(learner.id);
    expect(localStorage.getItem(SESSION_KEY)).not.toBeNull();

    // Revoked meanwhile: the next try reaches the service, which refuses it.
    await admin('delete from auth.refresh_tokens where token = $1', [refreshToken]);
    vi.unstubAllGlobals();
    await waitFor(() => expect(auth.user).toBeNull(), { timeout: 5000 });
    expect(auth.profile).toBeNull();
    expect(localStorage.getItem(SESSION_KEY)).toBeNull();
    expect(toast).not.toHaveBeenCalled();
  });

  it('service unreachable at start: signed out, every session key purged, other keys stay, no notice', async () => {
    await storeSession();
    localStorage.setItem('vektaro_theme', 'dark');
    localStorage.setItem('cache-supabase-x', '1');
    sessionStorage.setItem('sb-other-auth-token', '1');
    networkDown();
    await start(8000);
    expect(auth.user).toBeNull();
    expect(Object.keys(localStorage)).toEqual(['vektaro_theme']);
    expect(Object.keys(sessionStorage)).toEqual([]);
    expect(toast).not.toHaveBeenCalled();
  });

  it.each([
    ['answered: the learner is signed in then', true],
    ['failed: the learner is signed out then, without a notice', false],
  ])(
    'a start-up look-up slower than the wait ends the waiting, keeps the session and counts when %s',
    async (_, answered) => {
      await storeSession();
      const lookups = holdUserLookups();
      await start(8000);
      expect(lookups.counts.settled).toBe(0);
      expect(localStorage.getItem(SESSION_KEY)).not.toBeNull();
      lookups.release(answered);
      if (answered) {
        await waitFor(() => expect(auth.profile?.full_name).toBe('Sahifa Sinov'));
        expect(auth.user?.id).toBe(learner.id);
        expect(localStorage.getItem(SESSION_KEY)).not.toBeNull();
      } else {
        await waitFor(() => expect(localStorage.getItem(SESSION_KEY)).toBeNull());
        expect(auth.user).toBeNull();
      }
      expect(toast).not.toHaveBeenCalled();
    },
  );

  it('a start-up look-up that fails after a sign-out and a new sign-in leaves the new sign-in alone', async () => {
    await storeSession();
    const lookups = holdUserLookups();
    await start(8000);
    await act(() => auth.signOut());
    await signInOther();
    lookups.release(false);
    await waitFor(() => expect(lookups.counts.settled).toBe(1));
    await expectOtherStaysSignedIn();
    expect(localStorage.getItem(SESSION_KEY)).not.toBeNull();
    expect(toast).not.toHaveBeenCalled();
  });

  it('a start-up check whose session read answers after a sign-out and a new sign-in leaves the new sign-in alone', async () => {
    await storeSession();
    const read = await holdSessionReadAfterLookUp();
    mount();
    await waitFor(() => expect(read.held()).toBeDefined());
    expect(auth.isLoading).toBe(true);
    await act(() => auth.signOut());
    await signInOther();
    read.release();
    await act(() => read.held());
    await expectOtherStaysSignedIn();
    expect(auth.profile?.id).toBe(other.id);
    expect(auth.isLoading).toBe(false);
  });

  it('signOut without network still signs out', async () => {
    await storeSession();
    await start();
    await waitFor(() => expect(auth.profile).not.toBeNull());
    networkDown();
    await act(() => auth.signOut());
    expect(auth.user).toBeNull();
    expect(auth.profile).toBeNull();
    expect(localStorage.getItem(SESSION_KEY)).toBeNull();
  });

  it('signIn reports the service’s refusal and signs in with the right password', async () => {
    await start();
    let result: { error: unknown } = { error: 'unset' };
    await act(async () => {
      result = await auth.signIn(learner.email, 'wrong-password');
    });
    expect((result.error as Error).message).toBe('Invalid login credentials');
    await act(async () => {
      result = await auth.signIn(learner.email, learner.password);
    });
    expect(result.error).toBeNull();
    await waitFor(() => expect(auth.profile?.id).toBe(learner.id));
    expect(auth.user?.email).toBe(learner.email);
    expect(localStorage.getItem(SESSION_KEY)).not.toBeNull();
  });

  it('refreshProfile keeps the profile when the read fails', async () => {
    await storeSession();
    await start();
    await waitFor(() => expect(auth.profile).not.toBeNull());
    const before = auth.profile;
    networkDown();
    await act(() => auth.refreshProfile());
    expect(auth.profile).toBe(before);
  });

  describe('the guard of a screen that needs an account', () => {
    function Guarded() {
      useRequireUser();
      return <p>profile screen</p>;
    }
    const screens = [
      { path: '/', element: <p>home screen</p> },
      { path: '/profile', element: <Guarded /> },
      { path: '/auth', element: <p>sign-in screen</p> },
    ];
    /** The guarded screen (or ENTRY) under the account provider, as the page has them. */
    const openGuarded = (entry = '/profile') => {
      seen.length = 0;
      const router = createMemoryRouter(screens, { initialEntries: ['/', entry], initialIndex: 1 });
      render(
        <AuthProvider>
          <Probe />
          <RouterProvider router={router} />
        </AuthProvider>,
      );
      return router;
    };
    const notice = {
      title: 'Sessiya tugatildi',
      description: "Hisobingiz o'chirilgan yoki faol emas. Iltimos, qayta kiring.",
      variant: 'destructive',
    };
    /** The guard's own look for the profile row (the provider reads more columns). */
    const isGuardRead = (url: unknown) => /\/rest\/v1\/profiles\?select=id&/.test(String(url));

    it('sends a signed-out visitor to sign-in with the notice', async () => {
      openGuarded();
      await screen.findByText('sign-in screen');
      expect(toast).toHaveBeenCalledWith(notice);
    });

    // The client retries renewing the session for about half a minute.
    it('an expired session without network: sign-in shows within a few seconds with the session kept; it goes, without a notice, when the client gives up', async () => {
      await storeSession();
      storedExpiryIn(-60);
      networkDown();
      openGuarded();
      await screen.findByText('sign-in screen', {}, { timeout: 8000 });
      expect(localStorage.getItem(SESSION_KEY)).not.toBeNull();
      await waitFor(() => expect(localStorage.getItem(SESSION_KEY)).toBeNull(), { timeout: 35_000 });
      expect(auth.user).toBeNull();
      expect(toast).not.toHaveBeenCalled();
    }, 45_000);

    it('lets a signed-in learner stay', async () => {
      await storeSession();
      const calls = vi.spyOn(globalThis, 'fetch');
      openGuarded();
      // The guard is done once it has looked for the profile row.
      await waitFor(() => expect(calls.mock.calls.some(([url]) => isGuardRead(url))).toBe(true));
      await act(() => calls.mock.results[calls.mock.calls.findIndex(([url]) => isGuardRead(url))].value);
      expect(screen.getByText('profile screen')).toBeInTheDocument();
      expect(toast).not.toHaveBeenCalled();
    });

    it('a look-up answered after the wait lets the learner stay', async () => {
      await storeSession();
      const lookups = holdUserLookups();
      const calls = vi.mocked(globalThis.fetch);
      openGuarded();
      // The provider's wait has passed; the guard began waiting before it.
      await waitFor(() => expect(auth.isLoading).toBe(false), { timeout: 8000 });
      expect(lookups.counts).toEqual({ held: 2, settled: 0 });
      lookups.release(true);
      await waitFor(() => expect(calls.mock.calls.some(([url]) => isGuardRead(url))).toBe(true));
      await act(() => calls.mock.results[calls.mock.calls.findIndex(([url]) => isGuardRead(url))].value);
      expect(screen.getByText('profile screen')).toBeInTheDocument();
      expect(auth.user?.id).toBe(learner.id);
      expect(localStorage.getItem(SESSION_KEY)).not.toBeNull();
      expect(toast).not.toHaveBeenCalled();
    });

    // [what happened while the look-up was out, the screen shown then]
    it.each([
      // As the profile screen's sign-out button does; then another learner signs in.
      ['the learner signed out and another signed in', '/auth'],
      // Signed in anew from elsewhere in the page: the screen has a learner all along and stays.
      ['another learner signed in while the screen stayed open', '/profile'],
    ])('a look-up that fails after %s changes nothing', async (_, shown) => {
      await storeSession();
      const router = openGuarded('/');
      await waitFor(() => expect(auth.profile?.id).toBe(learner.id));
      const lookups = holdUserLookups();
      await act(() => router.navigate('/profile'));
      await waitFor(() => expect(lookups.counts.held).toBe(1));
      if (shown === '/auth') {
        await act(() => auth.signOut());
        await act(() => router.navigate('/auth'));
      }
      await signInOther();
      lookups.release(false);
      await waitFor(() => expect(lookups.counts.settled).toBe(1));
      await expectOtherStaysSignedIn();
      expect(localStorage.getItem(SESSION_KEY)).not.toBeNull();
      expect(router.state.location.pathname).toBe(shown);
      expect(toast).not.toHaveBeenCalled();
    });

    it('signs out an account whose profile row is gone, with the notice', async () => {
      const { createAccount } = await import('../../service/local/accounts');
      const pg = (await import('pg')).default;
      const email = `gone-${Date.now()}@rulmon.test`;
      const id = await createAccount(service!.adminUrl, {
        email,
        password: 'gone-password',
        confirmed: true,
        fullName: '',
      });
      const db = new pg.Client({ connectionString: service!.adminUrl });
      await db.connect();
      await db.query('delete from public.profiles where id = $1', [id]);
      await db.end();
      const res = await fetch(`${service!.url}/auth/v1/token?grant_type=password`, {
        method: 'POST',
        headers: { apikey: service!.anonKey, 'Content-Type': 'application/json' },
        body: JSON.stringify({ email, password: 'gone-password' }),
      });
      localStorage.setItem(SESSION_KEY, JSON.stringify(await res.json()));
      openGuarded();
      await screen.findByText('sign-in screen');
      expect(toast).toHaveBeenCalledWith(notice);
      expect(localStorage.getItem(SESSION_KEY)).toBeNull();
    });
  });
});
