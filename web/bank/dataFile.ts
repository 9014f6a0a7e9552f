// The whole bank is shipped twice: as it is ("/barcha.json") and gzip-compressed
// beside itself ("/barcha.json.gz"). The web view takes a host response in small
// pieces, one turn of the host's event loop each, so the compressed copy,
// expanded in the page, arrives several times sooner. Where the copy is missing
// or cannot be expanded, the file itself is read.
//
// The single-language files get no copy: only the corpus loader reads them, and
// its request address (the plain path with its `v` query), its chunked reading
// and its time-out and retries are its own rules, which a copy's path would change.

/** Files with a gzip copy at the same path plus ".gz" (the page build writes one for each). */
export const PACKED_FILES: readonly string[] = ['/barcha.json'];

const canExpand = () => typeof DecompressionStream === 'function';

/** Whether a path (without query) has a compressed copy this page can expand. */
export function isPacked(path: string): boolean {
  return canExpand() && PACKED_FILES.includes(path);
}

/**
 * The JSON value of a data file: through its compressed copy where there is
 * one, else (and when the copy fails) by a plain request of the file; not
 * ok when that request's status is not a success.
 */
export async function fetchDataFile(path: string): Promise<{ ok: true; value: unknown } | { ok: false }> {
  if (isPacked(path)) {
    try {
      const res = await fetch(`${path}.gz`);
      if (res.ok && res.body) {
        return { ok: true, value: await new Response(res.body.pipeThrough(new DecompressionStream('gzip'))).json() };
      }
    } catch {
      // No usable copy (an older build, or a page server without it): the file itself.
    }
  }
  const res = await fetch(path);
  if (!res.ok) return { ok: false };
  return { ok: true, value: await res.json() };
}
