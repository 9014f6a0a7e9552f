// The sign-in screen: e-mail and password, with a short lock after repeated
// failures. Its texts are fixed Uzbek whatever the interface language.
import { type FormEvent, useCallback, useEffect, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { AlertCircle, Car, Eye, EyeOff, Loader2, Lock, LogIn, Mail } from 'lucide-react';
import { Button } from '../shell/kit/button';
import { Card, CardContent, CardHeader } from '../shell/kit/card';
import { Input } from '../shell/kit/input';
import { Label } from '../shell/kit/label';
import { PageMeta } from '../shell/PageMeta';
import { useAuth } from './AuthProvider';
import { getBackendClient } from './backendClient';
import { checkSignInValues, LOCK_SECONDS, signInMessage } from './signInRules';

function Spinner() {
  return (
    <div role="status" aria-label="Yuklanmoqda" className="flex min-h-full items-center justify-center bg-background">
      <Loader2 className="h-10 w-10 animate-spin text-primary dark:text-foreground" aria-hidden="true" />
    </div>
  );
}

/**
 * The route to land on after signing in: a path of this page's own origin, or
 * "/". An address elsewhere ("https://…", "//host/…") is never followed; the
 * router cannot go there and the history refuses it.
 */
function returnPath(state: unknown): string {
  const value = (state as { returnTo?: unknown } | null)?.returnTo;
  if (typeof value !== 'string' || value === '') return '/';
  try {
    const here = new URL(window.location.href);
    const there = new URL(value, here);
    // Compared part by part: the host's own scheme has no origin to compare.
    if (there.protocol !== here.protocol || there.host !== here.host) return '/';
    return there.pathname + there.search + there.hash;
  } catch {
    return '/';
  }
}

export function Auth() {
  const { user, isLoading, signIn } = useAuth();
  const navigate = useNavigate();
  const location = useLocation();
  const returnTo = returnPath(location.state);

  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [showPassword, setShowPassword] = useState(false);
  const [message, setMessage] = useState('');
  const [submitting, setSubmitting] = useState(false);
  const [failures, setFailures] = useState(0);
  const [lockSeconds, setLockSeconds] = useState(0);
  const lockTimer = useRef<ReturnType<typeof setInterval> | null>(null);

  // The service client loads with this screen, so it is ready by the first sign-in.
  useEffect(() => {
    void getBackendClient();
  }, []);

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

  useEffect(() => {
    if (!isLoading && user) navigate(returnTo, { replace: true });
  }, [isLoading, user, returnTo, navigate]);

  if (isLoading || user) return <Spinner />;

  const locked = lockSeconds > 0;

  const onSubmit = async (event: FormEvent<HTMLFormElement>) => {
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
      if (count >= 3) startLock();
    } else {
      setFailures(0);
      setLockSeconds(0);
      stopLock();
    }
    setSubmitting(false);
  };

  return (
    <div className="flex min-h-full items-center justify-center bg-background px-4 py-8">
      <PageMeta
        title="Kirish yoki Ro'yxatdan o'tish"
        description="Rulmon hisobingizga kiring yoki yangi hisob oching."
        path="/auth"
        noIndex
      />
      <main className="w-full max-w-md space-y-4">
        <Button variant="outline" onClick={() => navigate('/')}>
          <Car aria-hidden="true" />
          Bosh sahifa
        </Button>
        <Card>
          <CardHeader className="cursor-pointer items-center text-center" onClick={() => navigate('/')}>
            <img src="/logo.ico" width={80} height={80} alt="Rulmon" className="h-20 w-20" />
            <h1 className="text-2xl font-bold tracking-tight">Rulmon</h1>
            <p className="text-sm text-muted-foreground">Duvozurari test tizimi</p>
          </CardHeader>
          <CardContent className="space-y-4">
            {message !== '' && (
              <div
                role="alert"
                className="flex items-start gap-2 rounded-md border border-red-300 bg-red-50 p-3 text-sm text-red-800 dark:border-red-400/60 dark:bg-red-950/60 dark:text-red-200"
              >
                <AlertCircle className="mt-0.5 h-4 w-4 shrink-0" aria-hidden="true" />
                <span>{message}</span>
              </div>
            )}
            <form className="space-y-4" onSubmit={onSubmit}>
              <div className="space-y-2">
                <Label htmlFor="login-email">Email</Label>
                <div className="relative">
                  <Mail
                    className="pointer-events-none absolute left-3 top-1/2 h-4 w-4 -translate-y-1/2 text-muted-foreground"
                    aria-hidden="true"
                  />
                  <Input
                    id="login-email"
                    type="email"
                    autoComplete="email"
                    placeholder="misol@pochta.uz"
                    className="pl-10"
                    value={email}
                    disabled={submitting}
                    onChange={(e) => setEmail(e.target.value)}
                  />
                </div>
              </div>
              <div className="space-y-2">
                <Label htmlFor="login-password">Parol</Label>
                <div className="relative">
                  <Lock
                    className="pointer-events-none absolute left-3 top-1/2 h-4 w-4 -translate-y-1/2 text-muted-foreground"
                    aria-hidden="true"
                  />
                  <Input
                    id="login-password"
                    type={showPassword ? 'text' : 'password'}
                    autoComplete="current-password"
                    placeholder="Parolni kiriting"
                    className="px-10"
                    value={password}
                    disabled={submitting}
                    onChange={(e) => setPassword(e.target.value)}
                  />
                  <button
                    type="button"
                    className="absolute right-2 top-1/2 flex h-8 w-8 -translate-y-1/2 items-center justify-center rounded-md text-muted-foreground hover:text-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
                    aria-label={showPassword ? 'Parolni yashirish' : "Parolni ko'rsatish"}
                    onClick={() => setShowPassword((shown) => !shown)}
                  >
                    {showPassword ? (
                      <EyeOff className="h-4 w-4" aria-hidden="true" />
                    ) : (
                      <Eye className="h-4 w-4" aria-hidden="true" />
                    )}
                  </button>
                </div>
              </div>
              {failures >= 5 && (
                <div className="flex items-center gap-2 rounded-md border border-amber-500/50 bg-amber-50 p-3 text-sm text-amber-900 dark:border-amber-400/50 dark:bg-amber-950/60 dark:text-amber-100">
                  <AlertCircle className="h-4 w-4 shrink-0" aria-hidden="true" />
                  <span>Ko'p urinish. Biroz kuting.</span>
                </div>
              )}
              <Button type="submit" className="w-full" disabled={submitting || locked}>
                {submitting ? (
                  <>
                    <Loader2 className="animate-spin" aria-hidden="true" />
                    Tekshirilmoqda...
                  </>
                ) : locked ? (
                  `${lockSeconds} soniyadan so'ng qayta urinib ko'ring`
                ) : (
                  <>
                    <LogIn aria-hidden="true" />
                    Kirish
                  </>
                )}
              </Button>
            </form>
          </CardContent>
        </Card>
      </main>
    </div>
  );
}
