// The single delayed step of a run (an auto-advance or the delayed finish) and
// the swipe rule of the question area.

export const AUTO_ADVANCE_DELAY = 1100;
export const FINISH_DELAY = 1500;

export interface PendingStep {
  /** Runs `step` after `ms`, cancelling whatever step was pending. */
  set(step: () => void, ms: number): void;
  cancel(): void;
}

export function createPendingStep(): PendingStep {
  let timer: ReturnType<typeof setTimeout> | null = null;
  const cancel = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
  return {
    set(step, ms) {
      cancel();
      timer = setTimeout(() => {
        timer = null;
        step();
      }, ms);
    },
    cancel,
  };
}

export const SWIPE_FLAG_DISTANCE = 30;
export const SWIPE_MOVE_DISTANCE = 60;
export const SWIPE_FLAG_CLEAR_DELAY = 100;

/**
 * Horizontal swipes: a move of more than 30 px sets the flag (clicks on options
 * are ignored while it is set); at the end, more than 60 px moves, finger left
 * going forward; the flag then clears 100 ms later, or at once for a short move.
 */
export class SwipeTracker {
  private start = 0;
  flag = false;
  private clearTimer: ReturnType<typeof setTimeout> | null = null;

  touchStart(x: number): void {
    this.start = x;
    this.flag = false;
  }

  touchMove(x: number): void {
    if (Math.abs(x - this.start) > SWIPE_FLAG_DISTANCE) this.flag = true;
  }

  /** 'next', 'previous' or null; `handled` is true when the touch's default must be suppressed. */
  touchEnd(x: number): { handled: boolean; direction: 'next' | 'previous' | null } {
    if (!this.flag) return { handled: false, direction: null };
    const d = this.start - x;
    if (Math.abs(d) > SWIPE_MOVE_DISTANCE) {
      if (this.clearTimer !== null) clearTimeout(this.clearTimer);
      this.clearTimer = setTimeout(() => {
        this.flag = false;
        this.clearTimer = null;
      }, SWIPE_FLAG_CLEAR_DELAY);
      return { handled: true, direction: d > 0 ? 'next' : 'previous' };
    }
    this.flag = false;
    return { handled: true, direction: null };
  }

  dispose(): void {
    if (this.clearTimer !== null) clearTimeout(this.clearTimer);
  }
}
