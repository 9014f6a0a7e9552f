// The road-sign catalogue, read out of the delivered sign page's markup.

export interface SignItem {
  /** "/belgilar/" followed by the picture file name. */
  src: string;
  title: string;
}

export interface SignGroup {
  title: string;
  items: SignItem[];
}

export const SIGN_PAGE = "/belgilar/belgilar.html";
const FIRST_GROUP_TITLE = "Barcha belgilar";

/**
 * Groups of the page in document order: a `categories-header` starts a group,
 * a `dez-box` is a sign of the last group before it. Boxes without a picture,
 * with an empty file name or with a file name already listed are skipped.
 */
export function parseSignCatalogue(html: string): SignGroup[] {
  const doc = new DOMParser().parseFromString(html, "text/html");
  const groups: SignGroup[] = [];
  const seen = new Set<string>();
  let current: SignGroup | null = null;

  for (const el of doc.querySelectorAll(".categories-header, .dez-box")) {
    if (el.classList.contains("categories-header")) {
      current = { title: (el.textContent ?? "").replace(/\s+/g, " ").trim(), items: [] };
      groups.push(current);
      continue;
    }
    const img = el.querySelector("img");
    if (!img) continue;
    const file = (img.getAttribute("src") ?? "").split("/").pop() ?? "";
    if (file === "" || seen.has(file)) continue;
    seen.add(file);
    const name = (el.querySelector('[id="prodname"]')?.textContent ?? "").trim();
    const title = name || img.getAttribute("title") || img.getAttribute("alt") || file;
    if (!current) {
      current = { title: FIRST_GROUP_TITLE, items: [] };
      groups.push(current);
    }
    current.items.push({ src: `/belgilar/${file}`, title });
  }
  return groups;
}

/** Fetches and reads the sign page; any failure gives an empty catalogue. */
export async function loadSignCatalogue(): Promise<SignGroup[]> {
  try {
    const response = await fetch(SIGN_PAGE);
    return parseSignCatalogue(await response.text());
  } catch (error) {
    console.error("Error loading signs:", error);
    return [];
  }
}

/**
 * The groups with only the signs whose lower-cased name contains the lower-cased
 * search text as typed (no trimming, no folding of apostrophes or blanks);
 * groups left without a sign are dropped.
 */
export function filterSignGroups(groups: SignGroup[], search: string): SignGroup[] {
  const needle = search.toLowerCase();
  return groups.map((group) => ({ title: group.title, items: group.items.filter((item) => item.title.toLowerCase().includes(needle)) })).filter((group) => group.items.length > 0);
}

export function countSigns(groups: SignGroup[]): number {
  return groups.reduce((sum, group) => sum + group.items.length, 0);
}
