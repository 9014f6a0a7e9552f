// One page-wide set of the learner's saved question identifiers, shared by
// every save button so that a page life reads the saved list once.
//
// The set belongs to one learner: it is emptied whenever the signed-in
// learner changes, and a load or toggle that ends after such a change is
// dropped. A toggle answered before the set is filled is kept aside and laid
// over the next full load; a failed load leaves the set unfilled, so the next
// need loads again.
import { backendClient } from '../../account/backendClient';
import { readSavedIds } from './questionState';

type Listener = () => void;

let saved: Set<string> | null = null;
let loading: Promise<ReadonlySet<string>> | null = null;
/** Toggles answered while the set was unfilled, identifier to new flag. */
const pending = new Map<string, boolean>();
const listeners = new Set<Listener>();
/** Raised on every change of learner; work started under an older value is dropped. */
let generation = 0;
/** The learner the set belongs to: undefined until the client has reported. */
let owner: string | null | undefined;
let following = false;

function notify(): void {
  for (const listener of [...listeners]) {
    try {
      listener();
    } catch {
      // One subscriber's failure must not keep the others stale.
    }
  }
}

/** Empties the set for a new learner and drops every answer still on the way. */
function reset(): void {
  generation += 1;
  saved = null;
  loading = null;
  pending.clear();
  notify();
}

function learnerIs(id: string | null): void {
  if (owner === undefined) {
    owner = id;
    return;
  }
  if (owner === id) return;
  owner = id;
  reset();
}

/** Starts following the client's session reports, once, at the cache's first use. */
function follow(): void {
  if (following) return;
  following = true;
  try {
    backendClient.auth.onAuthStateChange((_event, session) => learnerIs(session?.user?.id ?? null));
  } catch {
    // Without reports the set still serves the learner who filled it.
  }
}

/** The saved set, loading it when it is not filled; concurrent callers share one load. */
export function ensureSavedLoaded(): Promise<ReadonlySet<string>> {
  follow();
  if (saved) return Promise.resolve(saved);
  if (loading) return loading;
  const started = generation;
  const load = (async (): Promise<ReadonlySet<string>> => {
    const ids = await readSavedIds();
    if (started !== generation) return new Set<string>();
    loading = null;
    if (ids === null) return new Set<string>();
    const set = new Set(ids);
    // A toggle answered while the list was read is newer than what was read.
    for (const [id, flag] of pending) {
      if (flag) set.add(id);
      else set.delete(id);
    }
    pending.clear();
    saved = set;
    notify();
    return set;
  })();
  loading = load;
  return load;
}

/** True when the filled set holds the identifier (or an unfilled one has it toggled on). */
export function isSaved(globalId: string | null | undefined): boolean {
  if (!globalId) return false;
  if (saved) return saved.has(globalId);
  return pending.get(globalId) === true;
}

export function subscribeSaved(listener: Listener): () => void {
  follow();
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** Flips the question's saved mark; answers the new mark, or null when the service gave none. */
export async function toggleSaved(globalId: string | null | undefined): Promise<boolean | null> {
  if (!globalId) return null;
  follow();
  const started = generation;
  let flag: unknown;
  try {
    const { data, error } = await backendClient.rpc('toggle_saved_question', { p_global_id: globalId });
    if (error) return null;
    flag = data;
  } catch {
    return null;
  }
  if (typeof flag !== 'boolean') return null;
  if (started === generation) {
    if (saved) {
      if (flag) saved.add(globalId);
      else saved.delete(globalId);
    } else {
      pending.set(globalId, flag);
    }
    notify();
  }
  return flag;
}
