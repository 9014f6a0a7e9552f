import { describe, expect, it } from 'vitest';
import { createHash } from 'node:crypto';
import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { svgPixels } from './lib/draw';
import { pictureHashes } from './lib/pixels';
import { SIGN_ART, artKey, signSvg } from './lib/signArt';
import { loadSigns } from './lib/signs';

const signs = loadSigns().flatMap((c) => c.signs);
const hash = (b: Uint8Array) => createHash('sha256').update(b).digest('hex');

/** Groups of names that share one key. */
function sameKey(entries: [string, string][]): string[][] {
  const by = new Map<string, string[]>();
  for (const [name, key] of entries) by.set(key, [...(by.get(key) ?? []), name]);
  return [...by.values()].filter((g) => g.length > 1);
}

describe('sign drawings', () => {
  it('draw every sign of the list, and nothing else', () => {
    expect(signs.filter((s) => !SIGN_ART[artKey(s)]).map((s) => s.raw)).toEqual([]);
    const used = new Set(signs.map(artKey));
    expect(Object.keys(SIGN_ART).filter((k) => !used.has(k))).toEqual([]);
  });

  it('give distinct signs distinct pixels at the size the sign page delivers', () => {
    expect(sameKey(signs.map((s) => [s.raw, hash(svgPixels(signSvg(s, 160)))]))).toEqual([]);
  });

  it('never carry a sign rule number in the drawing data or the picture name', () => {
    const own = (text: string, n: string) => new RegExp(`(^|[^\\d.])${n.replace(/\./g, '\\.')}($|[^\\d])`).test(text);
    const numbered = signs.filter((s) => s.number);
    expect(numbered.filter((s) => own(signSvg(s), s.number) || own(s.file, s.number)).map((s) => s.raw)).toEqual([]);
  });
});

describe('built sample pictures', () => {
  // Products of `make content`; a build with another bank has none of the sample's pictures.
  const dir = 'build/content/images';
  it.skipIf(!existsSync('build/sample/bank.json') || !existsSync(dir))(
    'are pairwise different in their pixels',
    async () => {
      const names = readdirSync(dir).filter((n) => n.endsWith('.webp'));
      expect(sameKey(await pictureHashes(names.map((n) => join(dir, n))))).toEqual([]);
    },
    120_000,
  );
});
