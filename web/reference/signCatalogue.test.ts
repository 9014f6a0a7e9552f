import { readFileSync } from "node:fs";
import { afterEach, describe, expect, it, vi } from "vitest";
import { countSigns, filterSignGroups, loadSignCatalogue, parseSignCatalogue, type SignGroup } from "./signCatalogue";

const delivered = parseSignCatalogue(readFileSync("build/content/belgilar/belgilar.html", "utf8"));
const titles = (groups: SignGroup[]) => groups.flatMap((g) => g.items.map((i) => i.title));

afterEach(() => vi.unstubAllGlobals());

describe("the delivered sign page", () => {
  it("holds 7 categories with 269 signs, each picture under /belgilar/", () => {
    expect(delivered.map((g) => [g.title, g.items.length])).toEqual([
      ["Ogohlantiruvchi belgilar", 46],
      ["Imtiyozli belgilari", 9],
      ["Ta'qiqlovchi belgilar", 35],
      ["Buyuruvchi belgilar", 25],
      ["Axborot-ishora belgilari", 82],
      ["Servis belgilari", 17],
      ["Qo'shimcha axborot belgilari", 55],
    ]);
    expect(countSigns(delivered)).toBe(269);
    for (const item of delivered.flatMap((g) => g.items)) expect(item.src).toMatch(/^\/belgilar\/[0-9a-f]{32}\.(gif|png|jpg)$/);
    expect(delivered[0].items[0]).toMatchObject({ title: "1.1 Shlagbaumli temir yo'l kesishmasi" });
  });

  it.each(["avtomagistral", "AVTOMAGISTRAL", "AvtoMagistral"])('"%s" finds exactly the two motorway signs', (search) => {
    const found = filterSignGroups(delivered, search);
    expect(found.map((g) => g.title)).toEqual(["Axborot-ishora belgilari"]);
    expect(titles(found)).toEqual(["5.1  Avtomagistral", "5.2  Avtomagistralning oxiri"]);
  });

  it("matching is plain containment: apostrophe forms and doubled blanks are not folded", () => {
    const straight = titles(filterSignGroups(delivered, "temir yo'l"));
    expect(straight).toContain("1.1 Shlagbaumli temir yo'l kesishmasi");
    expect(straight).not.toContain("1.2 Shlagbaumsiz temir yo’l kesishmasi");
    expect(titles(filterSignGroups(delivered, "temir yo’l"))).toContain("1.2 Shlagbaumsiz temir yo’l kesishmasi");
    expect(titles(filterSignGroups(delivered, "5.1 Avtomagistral"))).toEqual([]);
    expect(titles(filterSignGroups(delivered, "5.1  Avto"))).toEqual(["5.1  Avtomagistral"]);
    // Not trimmed either: a trailing blank is part of the search.
    expect(titles(filterSignGroups(delivered, "Avtomagistral "))).toEqual([]);
    expect(filterSignGroups(delivered, "")).toEqual(delivered);
  });
});

describe("reading the markup", () => {
  const box = (src: string | null, name = "", attrs = "") => `<div class="dez-box">${src === null ? "" : `<img ${attrs} src="${src}">`}<p id="prodname"> ${name} </p></div>`;

  it('a box before the first heading goes to "Barcha belgilar"; a duplicate picture shows once under its first heading', () => {
    const groups = parseSignCatalogue(`
      ${box("x/a.gif", "A")}
      <h3 class="categories-header">  Bir
        ikki  </h3>
      ${box("b.png", "B")}
      ${box("other/dir/a.gif", "A again")}
      <h3 class="categories-header">Bo'sh</h3>
      <h3 class="categories-header dez-box">Ikkalasi</h3>
      ${box("c.jpg", "C")}`);
    expect(groups).toEqual([
      { title: "Barcha belgilar", items: [{ src: "/belgilar/a.gif", title: "A" }] },
      { title: "Bir ikki", items: [{ src: "/belgilar/b.png", title: "B" }] },
      { title: "Bo'sh", items: [] },
      { title: "Ikkalasi", items: [{ src: "/belgilar/c.jpg", title: "C" }] },
    ]);
    expect(filterSignGroups(groups, "").map((g) => g.title)).toEqual(["Barcha belgilar", "Bir ikki", "Ikkalasi"]);
  });

  it("names fall back to the title, the alt text, then the file name; boxes without a picture name are skipped", () => {
    const groups = parseSignCatalogue(`
      ${box("t.gif", "", 'title="Sarlavha" alt="Alt"')}
      ${box("a.gif", "", 'alt="Alt"')}
      ${box("f.gif")}
      ${box(null, "No picture")}
      ${box("dir/", "Empty name")}
      <div class="dez-box"><img alt="no src"></div>`);
    expect(titles(groups)).toEqual(["Sarlavha", "Alt", "f.gif"]);
  });

  it("a page without sign markup gives an empty catalogue", () => {
    expect(parseSignCatalogue('<!doctype html><div id="root"></div>')).toEqual([]);
  });

  it("a failed fetch gives an empty catalogue and the console line", async () => {
    const failure = new TypeError("Failed to fetch");
    vi.stubGlobal("fetch", vi.fn().mockRejectedValue(failure));
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    expect(await loadSignCatalogue()).toEqual([]);
    expect(log).toHaveBeenCalledWith("Error loading signs:", failure);
    expect(fetch).toHaveBeenCalledWith("/belgilar/belgilar.html");
  });
});
