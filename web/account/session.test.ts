import { describe, expect, it, vi } from 'vitest';

vi.mock('../shell/toast', () => ({ toast: vi.fn() }));
const { purgeAuthStorage } = await import('./session');

describe('purgeAuthStorage', () => {
  it('removes stored sessions from both storages and keeps every other key', () => {
    const gone = ['sb-127-auth-token', 'sb-abc-auth-token-code-verifier', 'my-supabase-cache', 'supabase.auth.token'];
    const kept = ['vektaro_theme', 'language', 'Supabase', 'xsb-key', 'testState_variant_5'];
    for (const store of [localStorage, sessionStorage]) {
      for (const key of [...gone, ...kept]) store.setItem(key, '1');
    }
    purgeAuthStorage();
    for (const store of [localStorage, sessionStorage]) {
      expect(Object.keys(store).sort()).toEqual([...kept].sort());
    }
  });

  it('does not throw when storage cannot be reached', () => {
    const spy = vi.spyOn(Storage.prototype, 'key').mockImplementation(() => {
      throw new Error('denied');
    });
    expect(() => purgeAuthStorage()).not.toThrow();
    spy.mockRestore();
  });
});
