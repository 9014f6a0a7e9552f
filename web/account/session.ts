// Keeping and dropping the stored sign-in.
import { toast } from '../shell/toast';
import { getBackendClient, TIMED_OUT, within } from './backendClient';

const isAuthKey = (key: string) => key.startsWith('sb-') || key.includes('supabase');

function purge(storage: () => Storage) {
  try {
    const store = storage();
    const keys: string[] = [];
    for (let i = 0; i < store.length; i++) {
      const key = store.key(i);
      if (key !== null && isAuthKey(key)) keys.push(key);
    }
    for (const key of keys) store.removeItem(key);
  } catch {
    // Storage that cannot be reached holds nothing to remove.
  }
}

let signIns = 0;

/** Called as a sign-in starts: a check begun before it asked about an earlier session. */
export function noteSignIn(): void {
  signIns++;
}

/** The current sign-in; a check compares it with the one it began under before it acts on its answer. */
export function currentSignIn(): number {
  return signIns;
}

/** Removes every stored session record (local and session storage); other keys stay. */
export function purgeAuthStorage(): void {
  purge(() => window.localStorage);
  purge(() => window.sessionStorage);
}

/**
 * Signs the learner out on this machine whatever the service says. The stored
 * session is removed first, so the client sends nothing and only drops its
 * session (reporting SIGNED_OUT).
 */
export async function forceSignOut(notice = true): Promise<void> {
  purgeAuthStorage();
  try {
    const client = await getBackendClient();
    // A client still renewing the stored session at start (no network) holds
    // every call until it gives up, half a minute later; by then a new sign-in
    // may be stored, which a late sign-out would end. Its renewal can store
    // nothing now that storage is empty, so it is left to finish on its own.
    if ((await within(client.auth.initialize(), 0)) !== TIMED_OUT) await client.auth.signOut({ scope: 'global' });
  } catch {
    // Signed out locally all the same.
  }
  purgeAuthStorage();
  if (notice) {
    toast({
      title: 'Sessiya tugatildi',
      description: "Hisobingiz o'chirilgan yoki faol emas. Iltimos, qayta kiring.",
      variant: 'destructive',
    });
  }
}

/** Whether the account still has its profile row (an active account always has one). */
export async function profileExists(userId: string): Promise<boolean> {
  try {
    const client = await getBackendClient();
    const { data, error } = await client.from('profiles').select('id').eq('id', userId).maybeSingle();
    return !error && data !== null;
  } catch (err) {
    // Not knowing is no reason to throw the learner out.
    console.error('Error checking user existence:', err);
    return true;
  }
}
