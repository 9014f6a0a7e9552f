import { gzipSync } from 'node:zlib';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fetchDataFile } from './dataFile';

const fetchMock = vi.fn<(url: string) => Promise<Response>>();
const bank = [{ task_info: { global_id: 't_1_q_1' } }];
const text = JSON.stringify(bank);

beforeEach(() => {
  fetchMock.mockReset();
  vi.stubGlobal('fetch', fetchMock);
});
afterEach(() => vi.unstubAllGlobals());

// [what, the copy's response, the file's response, expected result, requests]
const cases: [string, () => Response, () => Response, unknown, string[]][] = [
  [
    'the gzip copy is read and expanded',
    () => new Response(gzipSync(text)),
    () => new Response('never'),
    { ok: true, value: bank },
    ['/barcha.json.gz'],
  ],
  [
    // Where no copy is served, the host answers with the entry page.
    'a copy that is not gzip falls back to the file',
    () => new Response('<!doctype html>'),
    () => new Response(text),
    { ok: true, value: bank },
    ['/barcha.json.gz', '/barcha.json'],
  ],
  [
    'a missing copy and file is not ok',
    () => new Response('', { status: 404 }),
    () => new Response('', { status: 404 }),
    { ok: false },
    ['/barcha.json.gz', '/barcha.json'],
  ],
];

describe('fetchDataFile', () => {
  it.each(cases)('%s', async (_, copy, file, expected, requests) => {
    fetchMock.mockImplementation(async (url) => (url.endsWith('.gz') ? copy() : file()));
    expect(await fetchDataFile('/barcha.json')).toEqual(expected);
    expect(fetchMock.mock.calls.map(([url]) => url)).toEqual(requests);
  });

  // The single-language files are the corpus loader's, which reads them plain.
  it.each(['/mavzuli2/1.json', '/barcha-uz-lat.json'])('reads %s, a file without a copy, directly', async (path) => {
    fetchMock.mockImplementation(async () => new Response('{"data":[]}'));
    expect(await fetchDataFile(path)).toEqual({ ok: true, value: { data: [] } });
    expect(fetchMock.mock.calls.map(([url]) => url)).toEqual([path]);
  });
});
