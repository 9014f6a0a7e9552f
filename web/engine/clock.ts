// The header clock: minutes and seconds, each at least two digits, minutes unbounded.
export function formatClock(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  const two = (v: number) => String(v).padStart(2, '0');
  return `${two(Math.floor(s / 60))}:${two(s % 60)}`;
}

export const TICK_MS = 1000;
