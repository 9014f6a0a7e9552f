export function renderStartFrames(
  root: string,
  define: Record<string, string>,
): Promise<{ frames: { language: string; markup: string }[]; script: string }>;

export function startFrameStyles(css: string, frames: { markup: string }[]): string;
