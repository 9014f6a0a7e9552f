// Local storage is the page's only store, and it may be full, disabled or
// unreadable; every read and write goes through these two so that a failure
// yields "nothing stored" or a lost write, never an exception.

/** The stored text, or null when nothing is stored or storage cannot be read. */
export function readStored(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

/** Stores the text; a failing write only loses it for the next start. */
export function writeStored(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch {
    // Nothing to do: the page goes on with the value it holds.
  }
}

/** Removes the key; a failing removal leaves the old value, as a lost write would. */
export function removeStored(key: string): void {
  try {
    localStorage.removeItem(key);
  } catch {
    // Nothing to do.
  }
}
