import { AlertCircle, Eye, EyeOff, Loader2, Lock, LogIn, Mail } from 'lucide-react';
import { Button } from '../shell/kit/button';
import { Input } from '../shell/kit/input';
import { Label } from '../shell/kit/label';
import type { SignInFormState } from './useSignInForm';

/** From this many failed sign-ins on, the form asks the learner to wait. */
const WARN_FROM_FAILURE = 5;

const FIELD_ICON = 'pointer-events-none absolute left-3 top-1/2 h-4 w-4 -translate-y-1/2 text-muted-foreground';

/** The e-mail and password fields, the warning after many failures and the submit button. */
export function SignInForm({ form }: { form: SignInFormState }) {
  return (
    <form className="space-y-4" onSubmit={form.submit}>
      <EmailField form={form} />
      <PasswordField form={form} />
      {form.failures >= WARN_FROM_FAILURE && (
        <div className="flex items-center gap-2 rounded-md border border-amber-500/50 bg-amber-50 p-3 text-sm text-amber-900 dark:border-amber-400/50 dark:bg-amber-950/60 dark:text-amber-100">
          <AlertCircle className="h-4 w-4 shrink-0" aria-hidden="true" />
          <span>Ko'p urinish. Biroz kuting.</span>
        </div>
      )}
      <SubmitButton form={form} />
    </form>
  );
}

/** The message box above the form, in the destructive colours. */
export function SignInMessage({ text }: { text: string }) {
  return (
    <div
      role="alert"
      className="flex items-start gap-2 rounded-md border border-red-300 bg-red-50 p-3 text-sm text-red-800 dark:border-red-400/60 dark:bg-red-950/60 dark:text-red-200"
    >
      <AlertCircle className="mt-0.5 h-4 w-4 shrink-0" aria-hidden="true" />
      <span>{text}</span>
    </div>
  );
}

function EmailField({ form }: { form: SignInFormState }) {
  return (
    <div className="space-y-2">
      <Label htmlFor="login-email">Email</Label>
      <div className="relative">
        <Mail className={FIELD_ICON} aria-hidden="true" />
        <Input
          id="login-email"
          type="email"
          autoComplete="email"
          placeholder="misol@pochta.uz"
          className="pl-10"
          value={form.email}
          disabled={form.submitting}
          onChange={(e) => form.setEmail(e.target.value)}
        />
      </div>
    </div>
  );
}

function PasswordField({ form }: { form: SignInFormState }) {
  return (
    <div className="space-y-2">
      <Label htmlFor="login-password">Parol</Label>
      <div className="relative">
        <Lock className={FIELD_ICON} aria-hidden="true" />
        <Input
          id="login-password"
          type={form.showPassword ? 'text' : 'password'}
          autoComplete="current-password"
          placeholder="Parolni kiriting"
          className="px-10"
          value={form.password}
          disabled={form.submitting}
          onChange={(e) => form.setPassword(e.target.value)}
        />
        <button
          type="button"
          className="absolute right-2 top-1/2 flex h-8 w-8 -translate-y-1/2 items-center justify-center rounded-md text-muted-foreground hover:text-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
          aria-label={form.showPassword ? 'Parolni yashirish' : "Parolni ko'rsatish"}
          onClick={form.toggleShowPassword}
        >
          {form.showPassword ? (
            <EyeOff className="h-4 w-4" aria-hidden="true" />
          ) : (
            <Eye className="h-4 w-4" aria-hidden="true" />
          )}
        </button>
      </div>
    </div>
  );
}

function SubmitButton({ form }: { form: SignInFormState }) {
  return (
    <Button type="submit" className="w-full" disabled={form.submitting || form.locked}>
      {form.submitting ? (
        <>
          <Loader2 className="animate-spin" aria-hidden="true" />
          Tekshirilmoqda...
        </>
      ) : form.locked ? (
        `${form.lockSeconds} soniyadan so'ng qayta urinib ko'ring`
      ) : (
        <>
          <LogIn aria-hidden="true" />
          Kirish
        </>
      )}
    </Button>
  );
}
