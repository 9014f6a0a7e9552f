// Value checks and message mapping of the sign-in form.

/** Seconds the form stays locked after the third and every later failure. */
export const LOCK_SECONDS = 30;
export const MIN_PASSWORD_LENGTH = 6;

// Local part of letters, digits and _ ' + - . (no leading dot, ending in a
// letter, digit, _, + or -), "@", dot-ended labels and a final label of at
// least two letters; never two dots in a row. Stricter than the e-mail field's
// own check, which lets a domain without a dot through.
const EMAIL_RULE = /^(?!\.)(?!.*\.\.)[a-z0-9_'+.-]*[a-z0-9_+-]@(?:[a-z0-9][a-z0-9-]*\.)+[a-z]{2,}$/i;

export function isValidEmail(email: string): boolean {
  return EMAIL_RULE.test(email);
}

/** The message of the first failing check, e-mail first; null when both pass. */
export function checkSignInValues(email: string, password: string): string | null {
  if (!isValidEmail(email)) return "Email manzili noto'g'ri";
  if (Array.from(password).length < MIN_PASSWORD_LENGTH) return "Parol kamida 6 ta belgidan iborat bo'lishi kerak";
  return null;
}

/** The text shown for a failed sign-in: known service refusals in Uzbek, anything else as it came. */
export function signInMessage(error: unknown): string {
  const text =
    error instanceof Error
      ? error.message
      : typeof error === 'object' && error !== null && 'message' in error
        ? String((error as { message: unknown }).message)
        : String(error);
  if (text.includes('Invalid login credentials')) return "Email yoki parol noto'g'ri";
  if (text.includes('Email not confirmed')) return 'Email tasdiqlanmagan. Emailingizni tekshiring';
  return text;
}
