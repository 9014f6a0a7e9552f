// Local storage is the page's only store, and it may be full, disabled or
// unreadable; every read and write goes through these so that a failure
// yields "nothing stored" or a lost write, never an exception.

/** The stored text, or null when nothing is stored or storage cannot be read. */
export function readStored(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

/**
 * Stores the text and tells whether it was stored; a failing write only loses
 * it for the next start, and callers that must not pretend otherwise check it.
 */
export function writeStored(key: string, value: string): boolean {
  try {
    localStorage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

/** Removes the key; a failing removal is ignored. */
export function removeStored(key: string): void {
  try {
    localStorage.removeItem(key);
  } catch {
    // Nothing to do: the value stays until a later removal succeeds.
  }
}
