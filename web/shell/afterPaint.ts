/**
 * Calls `then` once the next frame has been painted: a display-frame callback
 * runs before that frame's paint, and a timer queued from it runs after.
 * Returns a function that cancels the call.
 */
export function afterNextPaint(then: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(then, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}
