export function httpRequest(
  url: string | URL,
  options: {
    method?: string;
    headers?: Record<string, string>;
    body?: string;
    timeoutMs: number;
    signal?: AbortSignal;
  },
): Promise<{ status: number; text: string }>;
