import { render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

// A stand-in for the service library that records whether it was loaded and
// answers every user lookup with "no session".
const library = vi.hoisted(() => ({ loaded: vi.fn(), subscribed: vi.fn() }));
vi.mock('@supabase/supabase-js', () => {
  library.loaded();
  return {
    createClient: () => ({
      auth: {
        onAuthStateChange: () => {
          library.subscribed();
          return { data: { subscription: { unsubscribe() {} } } };
        },
        getUser: async () => ({ data: { user: null }, error: new Error('Auth session missing!') }),
      },
    }),
  };
});
vi.mock('../shell/toast', () => ({ toast: vi.fn() }));
const { AuthProvider, useAuth } = await import('./AuthProvider');
const { SESSION_KEY } = await import('./backendClient');

afterEach(() => localStorage.clear());

describe('start-up check', () => {
  let auth: ReturnType<typeof useAuth>;
  function Probe() {
    auth = useAuth();
    return null;
  }

  // In this order: the library, once loaded, stays loaded for the page.
  it.each([
    ['nothing stored: signed out without loading the service library', null, false],
    ['a stored session: the library loads and checks it', '{"access_token":"x"}', true],
  ])('%s', async (_, stored, loads) => {
    localStorage.setItem('sb-other-cache', '1');
    if (stored) localStorage.setItem(SESSION_KEY, stored);
    render(
      <AuthProvider>
        <Probe />
      </AuthProvider>,
    );
    await waitFor(() => expect(auth.isLoading).toBe(false));
    expect(auth.user).toBeNull();
    expect(library.loaded).toHaveBeenCalledTimes(loads ? 1 : 0);
    expect(library.subscribed).toHaveBeenCalledTimes(loads ? 1 : 0);
    // Either way the start ends signed out with every session record purged.
    expect(Object.keys(localStorage)).toEqual([]);
  });
});
