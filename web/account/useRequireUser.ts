// Guard of a screen that needs an account: once per mount it asks the service
// who is signed in and sends everyone else to the sign-in route.
import { useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from './AuthProvider';
import { getBackendClient, LOOKUP_WAIT_MS, TIMED_OUT, within } from './backendClient';
import { currentSignIn, forceSignOut, profileExists } from './session';

export function useRequireUser(redirectTo = '/auth'): void {
  const navigate = useNavigate();
  const { user, isLoading } = useAuth();
  const checked = useRef(false);
  const open = useRef(false);
  const shownLearner = useRef(false);
  // Set once the look-up lets the learner stay, or has taken longer than the wait.
  const [waited, setWaited] = useState(false);

  useEffect(() => {
    open.current = true;
    return () => {
      open.current = false;
    };
  }, []);

  useEffect(() => {
    if (checked.current) return;
    checked.current = true;
    const asked = currentSignIn();
    const leave = async (notice: boolean) => {
      // An answer that comes after the screen was left, or after another
      // sign-in, speaks of a session that is no longer this screen's.
      if (!open.current || currentSignIn() !== asked) return;
      await forceSignOut(notice);
      navigate(redirectTo, { replace: true });
    };
    void (async () => {
      try {
        const lookup = (await getBackendClient()).auth.getUser();
        // A slow answer is no failed request: the screen stops waiting for it,
        // and the answer still counts when it comes.
        if ((await within(lookup, LOOKUP_WAIT_MS)) === TIMED_OUT && open.current) setWaited(true);
        const { data, error } = await lookup;
        if (error) return await leave(true);
        if (!data.user) return await leave(false);
        if (!(await profileExists(data.user.id))) return await leave(true);
        if (open.current) setWaited(true);
      } catch {
        await leave(false);
      }
    })();
  }, [navigate, redirectTo]);

  // Signed out while the screen is open (or no learner once the look-up has
  // had its time): the screen has nobody to show.
  useEffect(() => {
    if (user) shownLearner.current = true;
    else if (!isLoading && (shownLearner.current || waited)) navigate(redirectTo, { replace: true });
  }, [user, isLoading, waited, navigate, redirectTo]);
}
