// Guard of a screen that needs an account: once per mount it asks the service
// who is signed in and sends everyone else to the sign-in route.
import { useEffect, useRef } from 'react';
import { useNavigate } from 'react-router';
import { getBackendClient, LOOKUP_WAIT_MS, TIMED_OUT, within } from './backendClient';
import { forceSignOut, profileExists } from './session';

export function useRequireUser(redirectTo = '/auth'): void {
  const navigate = useNavigate();
  const checked = useRef(false);

  useEffect(() => {
    if (checked.current) return;
    checked.current = true;
    const leave = async (notice: boolean) => {
      await forceSignOut(notice);
      navigate(redirectTo, { replace: true });
    };
    void (async () => {
      try {
        const lookup = await within((await getBackendClient()).auth.getUser(), LOOKUP_WAIT_MS);
        // A look-up left unanswered is a failed request.
        if (lookup === TIMED_OUT) return await leave(true);
        const { data, error } = lookup;
        if (error) return await leave(true);
        if (!data.user) return await leave(false);
        if (!(await profileExists(data.user.id))) return await leave(true);
      } catch {
        await leave(false);
      }
    })();
  }, [navigate, redirectTo]);
}
