import { type FormEvent, useCallback, useEffect, useRef, useState } from 'react';
import type { AuthContextValue } from '../account/AuthProvider';
import { checkSignInValues, LOCK_SECONDS, signInMessage } from '../account/signInRules';

export type SignInFormState = ReturnType<typeof useSignInForm>;

/** From this many failed sign-ins on, every further one locks the form. */
const LOCK_FROM_FAILURE = 3;

/**
 * The sign-in form's state: the two fields, the message, the failures and the
 * lock that follows repeated ones. Leaving the screen stops the lock's timer.
 */
export function useSignInForm(signIn: AuthContextValue['signIn']) {
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [showPassword, setShowPassword] = useState(false);
  const [message, setMessage] = useState('');
  const [submitting, setSubmitting] = useState(false);
  const [failures, setFailures] = useState(0);
  const [lockSeconds, setLockSeconds] = useState(0);
  const lockTimer = useRef<ReturnType<typeof setInterval> | null>(null);

  const stopLock = useCallback(() => {
    if (lockTimer.current !== null) clearInterval(lockTimer.current);
    lockTimer.current = null;
  }, []);

  const startLock = useCallback(() => {
    stopLock();
    setLockSeconds(LOCK_SECONDS);
    lockTimer.current = setInterval(() => {
      setLockSeconds((left) => {
        if (left <= 1) {
          stopLock();
          return 0;
        }
        return left - 1;
      });
    }, 1000);
  }, [stopLock]);

  useEffect(() => stopLock, [stopLock]);

  const locked = lockSeconds > 0;

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    setMessage('');
    if (locked || submitting) return;
    const invalid = checkSignInValues(email, password);
    if (invalid) {
      setMessage(invalid);
      return;
    }
    setSubmitting(true);
    const { error } = await signIn(email, password);
    if (error) {
      const count = failures + 1;
      setFailures(count);
      setMessage(signInMessage(error));
      if (count >= LOCK_FROM_FAILURE) startLock();
    } else {
      setFailures(0);
      setLockSeconds(0);
      stopLock();
    }
    setSubmitting(false);
  };

  return {
    email,
    setEmail,
    password,
    setPassword,
    showPassword,
    toggleShowPassword: () => setShowPassword((shown) => !shown),
    message,
    submitting,
    failures,
    lockSeconds,
    locked,
    submit,
  };
}
