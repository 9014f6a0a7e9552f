import { describe, expect, it } from 'vitest';
import { readFileSync } from 'node:fs';
import { signPage } from './buildSignPageAndPictures';

/** Categories and signs as the catalogue screen reads them from the page markup. The page repeats the
 * id "prodname" in every box, so the lookup is by attribute: jsdom resolves "#prodname" document-wide. */
function parse(html: string) {
  const doc = new DOMParser().parseFromString(html, 'text/html');
  const groups: { title: string; items: { file: string; name: string; alt: string; title: string }[] }[] = [];
  for (const el of doc.querySelectorAll('.categories-header, .dez-box')) {
    if (el.classList.contains('categories-header')) {
      groups.push({ title: (el.textContent ?? '').replace(/\s+/g, ' ').trim(), items: [] });
      continue;
    }
    const img = el.querySelector('img')!;
    groups.at(-1)!.items.push({
      file: img.getAttribute('src')!.split('/').pop()!,
      name: el.querySelector('[id="prodname"]')!.textContent!.trim(),
      alt: img.getAttribute('alt')!,
      title: img.getAttribute('title')!,
    });
  }
  return groups;
}

describe('sign page', () => {
  const groups = parse(signPage());
  const all = groups.flatMap((g) => g.items);

  it('holds the seven categories with their sign counts', () => {
    expect(groups.map((g) => [g.title, g.items.length])).toEqual([
      ['Ogohlantiruvchi belgilar', 46],
      ['Imtiyozli belgilari', 9],
      ["Ta'qiqlovchi belgilar", 35],
      ['Buyuruvchi belgilar', 25],
      ['Axborot-ishora belgilari', 82],
      ['Servis belgilari', 17],
      ["Qo'shimcha axborot belgilari", 55],
    ]);
  });

  it('names pictures by 32 hexadecimal digits in three formats, each once', () => {
    const ext = (e: string) => all.filter((s) => s.file.endsWith(`.${e}`)).length;
    expect(all.every((s) => /^[0-9a-f]{32}\.(gif|png|jpg)$/.test(s.file))).toBe(true);
    expect([ext('gif'), ext('png'), ext('jpg')]).toEqual([195, 42, 32]);
    expect(new Set(all.map((s) => s.file)).size).toBe(269);
    expect(all.every((s) => s.alt === s.name && s.title === s.name)).toBe(true);
  });

  it('writes names as the rules give them', () => {
    const names = all.map((s) => s.name);
    for (const n of [
      "1.1 Shlagbaumli temir yo'l kesishmasi",
      '1.2 Shlagbaumsiz temir yo’l kesishmasi',
      '4.1.1 Harakatlanish to’g’riga',
      "To'siq",
    ]) {
      expect(names).toContain(n);
    }
    expect(names.filter((n) => n.toLowerCase().includes('avtomagistral'))).toEqual([
      '5.1  Avtomagistral',
      '5.2  Avtomagistralning oxiri',
    ]);
    expect(names.filter((n) => n.includes("temir yo'l kesishmasi"))).toContain("1.1 Shlagbaumli temir yo'l kesishmasi");
    expect(names.filter((n) => n.includes("temir yo'l kesishmasi"))).not.toContain(
      '1.2 Shlagbaumsiz temir yo’l kesishmasi',
    );
  });

  it('is the page the build delivered', () => {
    expect(readFileSync('build/content/belgilar/belgilar.html', 'utf8')).toBe(signPage());
  });
});
