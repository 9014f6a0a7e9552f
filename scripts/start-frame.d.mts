export function renderStartFrames(
  root: string,
  define: Record<string, string>,
): Promise<{ frames: { language: string; markup: string }[]; sessionKey: string }>;

export function startScripts(sessionKey: string): Promise<{ head: string; frame: string }>;

export function startFrameStyles(css: string, frames: { markup: string }[]): string;
