// The sign-in screen: e-mail and password, with a short lock after repeated
// failures. Its texts are fixed Uzbek whatever the interface language.
import { useEffect } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { Car } from 'lucide-react';
import { useAuth } from '../account/AuthProvider';
import { getBackendClient } from '../account/backendClient';
import { Button } from '../shell/kit/button';
import { Card, CardContent, CardHeader } from '../shell/kit/card';
import { Spinner } from '../shell/kit/spinner';
import { PageMeta } from '../shell/PageMeta';
import { SignInForm, SignInMessage } from './SignInForm';
import { useSignInForm } from './useSignInForm';

/**
 * The route to land on after signing in: a path of this page's own origin, or
 * "/". An address elsewhere ("https://…", "//host/…") is never followed; the
 * router cannot go there and the history refuses it. Nor is a path that
 * resolves to one starting with "//" ("/..//host"): the history reads it as
 * another host.
 */
function returnPath(state: unknown): string {
  const value = (state as { returnTo?: unknown } | null)?.returnTo;
  if (typeof value !== 'string' || value === '') return '/';
  try {
    const here = new URL(window.location.href);
    const there = new URL(value, here);
    // Compared part by part: the host's own scheme has no origin to compare.
    if (there.protocol !== here.protocol || there.host !== here.host) return '/';
    if (there.pathname.startsWith('//')) return '/';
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
  const form = useSignInForm(signIn);

  // The service client loads with this screen, so it is ready by the first sign-in.
  useEffect(() => {
    void getBackendClient();
  }, []);

  useEffect(() => {
    if (!isLoading && user) navigate(returnTo, { replace: true });
  }, [isLoading, user, returnTo, navigate]);

  if (isLoading || user) return <Spinner size="lg" className="min-h-full bg-background" />;

  const home = () => navigate('/');
  return (
    <div className="flex min-h-full items-center justify-center bg-background px-4 py-8">
      <PageMeta
        title="Kirish yoki Ro'yxatdan o'tish"
        description="Rulmon hisobingizga kiring yoki yangi hisob oching."
        path="/auth"
        noIndex
      />
      <main className="w-full max-w-md space-y-4">
        <Button variant="outline" onClick={home}>
          <Car aria-hidden="true" />
          Bosh sahifa
        </Button>
        <Card>
          <SignInCardHead onClick={home} />
          <CardContent className="space-y-4">
            {form.message !== '' && <SignInMessage text={form.message} />}
            <SignInForm form={form} />
          </CardContent>
        </Card>
      </main>
    </div>
  );
}

/** The card's head, which as a whole leads home. */
function SignInCardHead({ onClick }: { onClick: () => void }) {
  return (
    <CardHeader className="cursor-pointer items-center text-center" onClick={onClick}>
      <img src="/logo.ico" width={80} height={80} alt="Rulmon" className="h-20 w-20" />
      <h1 className="text-2xl font-bold tracking-tight">Rulmon</h1>
      <p className="text-sm text-muted-foreground">Duvozurari test tizimi</p>
    </CardHeader>
  );
}
