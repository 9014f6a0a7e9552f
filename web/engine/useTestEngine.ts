// A form's run as React sees it: one `TestRun` for the form's life, its
// snapshots drawn on every change.
import { useEffect, useState, useSyncExternalStore, type TouchEvent } from 'react';
import type { FormRow } from './formsTable';
import { TestRun, type RunDeps } from './testRun';

export function useTestEngine(row: FormRow, deps: RunDeps) {
  const [run] = useState(() => new TestRun(row, deps));
  const state = useSyncExternalStore(run.subscribe, run.getSnapshot);

  // The run reads the language, the learner and the store when it needs them.
  useEffect(() => {
    run.setDeps(deps);
  });

  useEffect(() => {
    run.mount();
    return () => run.unmount();
  }, [run]);

  // Ticket and topic forms leave element full screen whenever the results show.
  useEffect(() => {
    if (state.finished && row.fullScreen && document.fullscreenElement) {
      document.exitFullscreen().catch(() => undefined);
    }
  }, [state.finished, row.fullScreen]);

  const touch = {
    onTouchStart: (e: TouchEvent) => run.touchStart(e.touches[0]?.clientX ?? 0),
    onTouchMove: (e: TouchEvent) => run.touchMove(e.touches[0]?.clientX ?? 0),
    onTouchEnd: (e: TouchEvent) => {
      if (run.touchEnd(e.changedTouches[0]?.clientX ?? 0) && e.cancelable) e.preventDefault();
    },
  };

  return { state, result: run.result(state), touch, run };
}

export type TestEngine = ReturnType<typeof useTestEngine>;
