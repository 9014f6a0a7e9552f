// The per-language bank keyed by global_id, fetched once per language with time-outs and retries.
import type { QuestionRecord } from './types';

export type Corpus = Map<string, QuestionRecord>;

export const INACTIVITY_TIMEOUT_MS = 15_000;
export const DEFAULT_RETRIES = 3;
export const BACKOFF_BASE_MS = 700;
export const BACKOFF_JITTER_MS = 300;
export const CACHE_BUST_VALUE = 'dev';

const CORPUS_FILES: Record<string, string> = {
  'uz-lat': 'barcha-uz-lat.json',
  uz: 'barcha-uz-cyr.json',
  ru: 'barcha-ru.json',
};

/** Corpus file of a corpus language key; unknown keys read the Uzbek Latin file. */
export function corpusFile(lang: string): string {
  return Object.hasOwn(CORPUS_FILES, lang) ? CORPUS_FILES[lang] : CORPUS_FILES['uz-lat'];
}

/** Corpus key of a question language: "oz" is "uz-lat", the others stay. */
export function corpusLanguage(questionLang: string): string {
  return questionLang === 'oz' ? 'uz-lat' : questionLang;
}

/** Request address: own-origin paths get the cache-busting parameter, absolute URLs stay as they are. */
export function requestUrl(url: string): string {
  if (/^https?:\/\//i.test(url)) return url;
  return `${url}${url.includes('?') ? '&' : '?'}v=${CACHE_BUST_VALUE}`;
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

function nextFrame(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof requestAnimationFrame === 'function') requestAnimationFrame(() => resolve());
    else setTimeout(resolve, 0);
  });
}

function retryable(err: Error): boolean {
  const m = /^HTTP (\d{3})$/.exec(err.message);
  if (!m) return true;
  const status = Number(m[1]);
  return status < 400 || status > 499 || status === 408 || status === 429;
}

async function readBody(res: Response, onChunk: () => void, aborted: Promise<never>): Promise<string> {
  const body = res.body;
  if (!body || typeof body.getReader !== 'function') return Promise.race([res.text(), aborted]);
  const reader = body.getReader();
  const chunks: Uint8Array[] = [];
  let size = 0;
  try {
    for (;;) {
      const { done, value } = await Promise.race([reader.read(), aborted]);
      if (done) break;
      chunks.push(value);
      size += value.length;
      onChunk();
    }
  } catch (e) {
    reader.cancel().catch(() => {});
    throw e;
  }
  const all = new Uint8Array(size);
  let at = 0;
  for (const c of chunks) {
    all.set(c, at);
    at += c.length;
  }
  return new TextDecoder('utf-8').decode(all);
}

/**
 * Fetches and parses a JSON file. An attempt fails after 15 s without data (re-armed by every
 * chunk); failures are retried with back-off, except client errors other than 408 and 429.
 */
export async function fetchJson(url: string, retries: number = DEFAULT_RETRIES): Promise<unknown> {
  let lastError: Error | undefined;
  for (let attempt = 0; attempt <= retries; attempt++) {
    const controller = new AbortController();
    let timedOut = false;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const arm = () => {
      clearTimeout(timer);
      timer = setTimeout(() => {
        timedOut = true;
        controller.abort();
      }, INACTIVITY_TIMEOUT_MS);
    };
    // Settles only on abort, so a fetch or read that ignores the signal still ends the attempt.
    const aborted = new Promise<never>((_, reject) =>
      controller.signal.addEventListener('abort', () => reject(new Error('timeout'))),
    );
    aborted.catch(() => {});
    try {
      arm();
      const res = await Promise.race([fetch(requestUrl(url), { signal: controller.signal }), aborted]);
      if (!res.ok) throw new Error(`HTTP ${res.status}`);
      const text = await readBody(res, arm, aborted);
      clearTimeout(timer);
      await nextFrame();
      return JSON.parse(text);
    } catch (e) {
      clearTimeout(timer);
      let err = e instanceof Error ? e : new Error(String(e));
      if (timedOut || err.name === 'AbortError') err = new Error('timeout');
      lastError = err;
      if (!retryable(err)) break;
      if (attempt < retries) await sleep(BACKOFF_BASE_MS * 2 ** attempt + Math.random() * BACKOFF_JITTER_MS);
    }
  }
  throw lastError ?? new Error('Fetch failed');
}

function recordList(value: unknown): unknown[] {
  if (Array.isArray(value)) return value;
  const v = value as { data?: unknown; questions?: unknown } | null;
  if (v && Array.isArray(v.data)) return v.data;
  if (v && Array.isArray(v.questions)) return v.questions;
  return [];
}

const cache = new Map<string, Promise<Corpus>>();

/** The whole bank of one language, keyed by global_id in file order; an empty map when loading fails. */
export function loadCorpus(lang: string): Promise<Corpus> {
  const file = corpusFile(lang);
  const hit = cache.get(file);
  if (hit) return hit;
  const load: Promise<Corpus> = fetchJson(`/${file}`)
    .then((value) => {
      const corpus: Corpus = new Map();
      for (const r of recordList(value) as QuestionRecord[]) {
        const id = r?.task_info?.global_id;
        if (typeof id === 'string' && id !== '') corpus.set(id, r);
      }
      return corpus;
    })
    .catch(() => {
      // A failed load is forgotten so the next call tries again.
      if (cache.get(file) === load) cache.delete(file);
      return new Map() as Corpus;
    });
  cache.set(file, load);
  return load;
}

/** Records of the given ids in the order given; unknown ids are skipped. */
export async function resolveIds(ids: readonly string[], lang: string): Promise<QuestionRecord[]> {
  if (ids.length === 0) return [];
  const corpus = await loadCorpus(lang);
  return ids.flatMap((id) => {
    const r = corpus.get(id);
    return r ? [r] : [];
  });
}

/** Forgets every loaded corpus (the page never needs this; tests start from an empty cache). */
export function clearCorpusCache(): void {
  cache.clear();
}
