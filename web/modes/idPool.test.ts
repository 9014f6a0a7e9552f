import { afterEach, describe, expect, it, vi } from 'vitest';
import { clearCorpusCache } from '../bank/corpus';
import { recordsForIds } from './idPool';
import { record } from './records.testing';

afterEach(() => {
  vi.unstubAllGlobals();
  clearCorpusCache();
});

describe('records of identifiers', () => {
  it.each([
    ['oz', '/barcha-uz-lat.json?v=dev'],
    ['uz', '/barcha-uz-cyr.json?v=dev'],
    ['ru', '/barcha-ru.json?v=dev'],
  ] as const)('come in list order from the %s corpus, unknown ones skipped', async (lang, file) => {
    const fetch = vi.fn(
      async () => new Response(JSON.stringify(['t_1_q_1', 't_1_q_2', 't_2_q_1'].map((id) => record(id)))),
    );
    vi.stubGlobal('fetch', fetch);
    const records = await recordsForIds(['t_2_q_1', 'nope', 't_1_q_1', 't_2_q_1'], lang);
    expect(records.map((r) => r.task_info.global_id)).toEqual(['t_2_q_1', 't_1_q_1', 't_2_q_1']);
    expect(fetch).toHaveBeenCalledTimes(1);
    expect(fetch.mock.calls[0]).toEqual([file, expect.anything()]);
  });

  it('loads nothing for an empty list', async () => {
    const fetch = vi.fn();
    vi.stubGlobal('fetch', fetch);
    expect(await recordsForIds([], 'oz')).toEqual([]);
    expect(fetch).not.toHaveBeenCalled();
  });
});
