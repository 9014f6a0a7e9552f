import { useEffect, useEffectEvent } from 'react';

/**
 * Runs `load` after the first render and again whenever `key` changes (compared
 * with `Object.is`). `isCurrent` turns false once the key has changed again or
 * the component is gone, so a late answer is dropped instead of overwriting a
 * newer one: `load` checks it after each wait, before it sets state.
 */
export function useLoad<K>(key: K, load: (isCurrent: () => boolean) => Promise<unknown> | void): void {
  const run = useEffectEvent(load);
  useEffect(() => {
    let current = true;
    void run(() => current);
    return () => {
      current = false;
    };
  }, [key]);
}
