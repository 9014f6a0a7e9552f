export const IMAGE_PREFIX = '/images/';

/**
 * Request path of a question picture. Bare names, "images/name" and "/images/name" all give the
 * same path; names without a known picture extension (or with .gif) are served as WebP.
 */
export function resolveImageUrl(name: unknown, base: string = IMAGE_PREFIX): string | undefined {
  if (typeof name !== 'string' || name.trim() === '') return undefined;
  let s = name.trim();
  if (s.startsWith('http')) return s;
  if (s.startsWith('/')) s = s.slice(1);
  if (s.startsWith('images/')) s = s.slice('images/'.length);
  if (!/\.(webp|png|jpg|jpeg)$/i.test(s)) {
    s = /\.[^.]+$/.test(s) ? s.replace(/\.[^.]+$/, '.webp') : s + '.webp';
  }
  return base + s;
}
