import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearCorpusCache, corpusFile, fetchJson, loadCorpus, requestUrl, resolveIds } from './corpus';

const enc = new TextEncoder();
const fetchMock = vi.fn<(url: string, init?: RequestInit) => Promise<Response>>();

/** A body that sends each chunk after the given delay, then ends. */
function slowBody(chunks: string[], everyMs: number): ReadableStream<Uint8Array> {
  let i = 0;
  return new ReadableStream({
    pull(c) {
      return new Promise<void>((resolve) =>
        setTimeout(() => {
          if (i < chunks.length) c.enqueue(enc.encode(chunks[i++]));
          else c.close();
          resolve();
        }, everyMs),
      );
    },
  });
}

const stalled = () => new ReadableStream<Uint8Array>({ pull: () => new Promise<void>(() => {}) });
const json = (v: unknown) => new Response(JSON.stringify(v), { status: 200 });
const status = (s: number) => new Response('', { status: s });

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(Math, 'random').mockReturnValue(0);
  fetchMock.mockReset();
  vi.stubGlobal('fetch', fetchMock);
  clearCorpusCache();
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

/** Settles p while fake time runs; returns the outcome and the fake milliseconds it took. */
async function run<T>(p: Promise<T>, limitMs = 60_000): Promise<{ value?: T; error?: Error; ms: number }> {
  const start = Date.now();
  let out: { value?: T; error?: Error } | undefined;
  p.then(
    (value) => (out = { value }),
    (error) => (out = { error }),
  );
  for (let t = 0; !out && t < limitMs; t += 50) await vi.advanceTimersByTimeAsync(50);
  await vi.advanceTimersByTimeAsync(0);
  return { ...out, ms: Date.now() - start };
}

describe('fetchJson', () => {
  it('asks with the cache-busting parameter, except for absolute addresses', () => {
    expect(requestUrl('/barcha-ru.json')).toBe('/barcha-ru.json?v=dev');
    expect(requestUrl('/a.json?x=1')).toBe('/a.json?x=1&v=dev');
    expect(requestUrl('HTTPS://h/a.json')).toBe('HTTPS://h/a.json');
  });

  it('tries a 503 four times with waits of 0.7, 1.4 and 2.8 s', async () => {
    const calls: number[] = [];
    const start = Date.now();
    fetchMock.mockImplementation(async () => {
      calls.push(Date.now() - start);
      return status(503);
    });
    const r = await run(fetchJson('/x.json'));
    expect(r.error?.message).toBe('HTTP 503');
    expect(calls).toEqual([0, 700, 2100, 4900]);
  });

  it('fails a 404 after one attempt', async () => {
    fetchMock.mockImplementation(async () => status(404));
    const r = await run(fetchJson('/x.json'));
    expect(r.error?.message).toBe('HTTP 404');
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });

  it.each([429, 408, 500])('retries a %i', async (s) => {
    fetchMock
      .mockResolvedValueOnce(status(s))
      .mockResolvedValueOnce(status(s))
      .mockImplementation(async () => json({ ok: 1 }));
    const r = await run(fetchJson('/x.json'));
    expect(r.value).toEqual({ ok: 1 });
    expect(fetchMock).toHaveBeenCalledTimes(3);
  });

  it('fails a stalled body with "timeout" after 15 s without data', async () => {
    fetchMock.mockImplementation(async () => new Response(stalled(), { status: 200 }));
    const r = await run(fetchJson('/x.json', 0));
    expect(r.error?.message).toBe('timeout');
    expect(r.ms).toBeGreaterThanOrEqual(15_000);
    expect(r.ms).toBeLessThan(15_200);
  });

  it('never cuts a body that sends a chunk every 14 s', async () => {
    const text = JSON.stringify({ list: Array.from({ length: 6 }, (_, i) => i) });
    const parts = text.match(/.{1,5}/g)!;
    fetchMock.mockImplementation(async () => new Response(slowBody(parts, 14_000), { status: 200 }));
    const r = await run(fetchJson('/x.json', 0), 400_000);
    expect(r.value).toEqual({ list: [0, 1, 2, 3, 4, 5] });
    expect(r.ms).toBeGreaterThan(14_000 * parts.length);
  });

  it('retries a body that is not JSON, then fails with the parse error', async () => {
    fetchMock.mockImplementation(async () => new Response('{"a":', { status: 200 }));
    const r = await run(fetchJson('/x.json'));
    expect(r.error).toBeInstanceOf(SyntaxError);
    expect(fetchMock).toHaveBeenCalledTimes(4);
  });
});

describe('loadCorpus and resolveIds', () => {
  const rec = (id: string) => ({ task_info: { global_id: id }, content: {}, izoh: {} });

  it('maps each language key to its file', () => {
    expect(['uz-lat', 'uz', 'ru', 'oz', 'en'].map(corpusFile)).toEqual([
      'barcha-uz-lat.json',
      'barcha-uz-cyr.json',
      'barcha-ru.json',
      'barcha-uz-lat.json',
      'barcha-uz-lat.json',
    ]);
  });

  it('shares one request between concurrent loads', async () => {
    fetchMock.mockImplementation(async () => json([rec('t_1_q_1'), rec('t_1_q_2'), { task_info: { global_id: '' } }]));
    const [a, b] = await Promise.all([run(loadCorpus('ru')), run(loadCorpus('ru'))]);
    expect(fetchMock).toHaveBeenCalledTimes(1);
    expect(fetchMock.mock.calls[0][0]).toBe('/barcha-ru.json?v=dev');
    expect(a.value).toBe(b.value);
    expect([...a.value!.keys()]).toEqual(['t_1_q_1', 't_1_q_2']);
  });

  it('gives an empty map for a failed load and fetches again next time', async () => {
    fetchMock
      .mockImplementationOnce(async () => status(404))
      .mockImplementation(async () => json({ data: [rec('t_2_q_1')] }));
    const first = await run(loadCorpus('uz'));
    expect(first.value!.size).toBe(0);
    const second = await run(loadCorpus('uz'));
    expect([...second.value!.keys()]).toEqual(['t_2_q_1']);
    expect(fetchMock).toHaveBeenCalledTimes(2);
  });

  it('resolves ids in the given order, skipping unknown ones', async () => {
    expect(await resolveIds([], 'ru')).toEqual([]);
    expect(fetchMock).not.toHaveBeenCalled();
    fetchMock.mockImplementation(async () => json([rec('a'), rec('b'), rec('c')]));
    const r = await run(resolveIds(['c', 'x', 'a', 'c'], 'uz-lat'));
    expect(r.value!.map((x) => x.task_info.global_id)).toEqual(['c', 'a', 'c']);
  });
});
