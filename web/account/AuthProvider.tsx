// Who is signed in, for every screen: the stored session is checked with the
// service at start-up and followed through the client's session reports.
import { createContext, type ReactNode, useCallback, useContext, useEffect, useMemo, useRef, useState } from 'react';
import type { AuthChangeEvent, Session } from '@supabase/supabase-js';
import {
  type AuthUser,
  getBackendClient,
  hasStoredSession,
  LOOKUP_WAIT_MS,
  TIMED_OUT,
  type UserProfile,
  whenBackendClient,
  within,
} from './backendClient';
import { currentSignIn, noteSignIn, purgeAuthStorage } from './session';

export interface AuthContextValue {
  user: AuthUser | null;
  profile: UserProfile | null;
  isLoading: boolean;
  signIn(email: string, password: string): Promise<{ error: unknown }>;
  signOut(): Promise<void>;
  refreshProfile(): Promise<void>;
}

const AuthContext = createContext<AuthContextValue | undefined>(undefined);

async function fetchProfile(userId: string): Promise<UserProfile | null> {
  try {
    const { data, error } = await (
      await getBackendClient()
    )
      .from('profiles')
      .select('id, username, full_name, avatar_url, created_at')
      .eq('id', userId)
      .single();
    return error || !data ? null : (data as UserProfile);
  } catch {
    return null;
  }
}

export function AuthProvider({ children }: { children: ReactNode }) {
  const [user, setUserState] = useState<AuthUser | null>(null);
  const [profile, setProfile] = useState<UserProfile | null>(null);
  const [isLoading, setIsLoading] = useState(true);
  // The current learner's id, read by profile reads that finish later: a read
  // for someone who is no longer signed in must not fill the profile.
  const userId = useRef<string | null>(null);

  const setUser = useCallback((next: AuthUser | null) => {
    userId.current = next?.id ?? null;
    setUserState(next);
  }, []);

  const loadUserData = useCallback(async (id: string) => {
    const row = await fetchProfile(id);
    if (userId.current === id) setProfile(row);
  }, []);

  useEffect(() => {
    let mounted = true;

    const onReport = (event: AuthChangeEvent, session: Session | null) => {
      try {
        if (!mounted) return;
        if (event === 'SIGNED_OUT' || (event === 'TOKEN_REFRESHED' && !session)) {
          setUser(null);
          setProfile(null);
          purgeAuthStorage();
          setIsLoading(false);
          return;
        }
        const reported = session?.user ?? null;
        setUser(reported);
        if (event === 'SIGNED_IN' && reported) {
          // Not awaited: the client holds its session lock while it reports.
          void loadUserData(reported.id);
        } else if (!reported) {
          setProfile(null);
          setIsLoading(false);
        }
      } catch {
        // A report that cannot be handled changes nothing more.
      }
    };
    // Reports are followed from the moment the client exists: at once when a
    // session is stored, otherwise from the learner's first sign-in.
    let subscription: { unsubscribe(): void } | undefined;
    const stopWaiting = whenBackendClient((client) => {
      if (mounted) subscription = client.auth.onAuthStateChange(onReport).data.subscription;
    });

    const signedOut = () => {
      purgeAuthStorage();
      setUser(null);
      setProfile(null);
      setIsLoading(false);
    };
    if (!hasStoredSession()) {
      // Nothing to check: the client would only find no session.
      signedOut();
      return () => {
        mounted = false;
        stopWaiting();
        subscription?.unsubscribe();
      };
    }

    void (async () => {
      try {
        const client = await getBackendClient();
        if (!mounted) return;
        const asked = currentSignIn();
        const lookup = client.auth.getUser();
        // The learner waits a few seconds at most; a slower answer (a slow
        // network) is no failed request and still counts when it comes.
        if ((await within(lookup, LOOKUP_WAIT_MS)) === TIMED_OUT && mounted) setIsLoading(false);
        const { data: found, error } = await lookup;
        if (!mounted) return;
        // A sign-in meanwhile made a session this check did not ask about.
        const stale = () => currentSignIn() !== asked;
        if (stale()) return setIsLoading(false);
        if (error || !found.user) {
          // Rejected, unknown or unreachable: signed out, without a notice.
          signedOut();
          return;
        }
        const { data: current } = await client.auth.getSession();
        if (!mounted) return;
        if (stale()) return setIsLoading(false);
        if (current.session?.user) {
          setUser(found.user);
          void loadUserData(found.user.id);
        }
        setIsLoading(false);
      } catch {
        if (mounted) setIsLoading(false);
      }
    })();

    return () => {
      mounted = false;
      stopWaiting();
      subscription?.unsubscribe();
    };
  }, [loadUserData, setUser]);

  const signIn = useCallback(async (email: string, password: string) => {
    noteSignIn();
    try {
      const { error } = await (await getBackendClient()).auth.signInWithPassword({ email, password });
      return { error: error ?? null };
    } catch (error) {
      return { error };
    }
  }, []);

  const signOut = useCallback(async () => {
    try {
      await (await getBackendClient()).auth.signOut();
    } catch {
      // Without the service the learner is still signed out here.
    }
    purgeAuthStorage();
    setUser(null);
    setProfile(null);
  }, [setUser]);

  const refreshProfile = useCallback(async () => {
    const id = userId.current;
    if (!id) return;
    const row = await fetchProfile(id);
    if (row && userId.current === id) setProfile(row);
  }, []);

  const value = useMemo<AuthContextValue>(
    () => ({ user, profile, isLoading, signIn, signOut, refreshProfile }),
    [user, profile, isLoading, signIn, signOut, refreshProfile],
  );
  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}

export function useAuth(): AuthContextValue {
  const context = useContext(AuthContext);
  if (context === undefined) throw new Error('useAuth must be used within an AuthProvider');
  return context;
}
