import { imageSizeTable } from './imageSizes.generated';

export type ImageSize = [number, number];

/** Intrinsic picture sizes: `numbered` by N of "u<N>uz.webp", `other` by full file name. */
export interface ImageSizeTable {
  numbered: Record<string, ImageSize>;
  other: Record<string, ImageSize>;
}

/** Size reserved for a picture the table does not know. */
export const DEFAULT_IMAGE_SIZE: ImageSize = [1280, 794];

/** File name of a picture request path, without query or fragment; "" when there is none. */
export function pictureFileName(path: string): string {
  const bare = path.split(/[?#]/, 1)[0];
  return bare.slice(bare.lastIndexOf('/') + 1);
}

function valid(size: unknown): size is ImageSize {
  return (
    Array.isArray(size) && size.length === 2 && size.every((v) => typeof v === 'number' && Number.isFinite(v) && v > 0)
  );
}

/** [width, height] of the picture at a request path, so its space can be reserved before it loads. */
export function imageSizeFor(path: string, table: ImageSizeTable = imageSizeTable): ImageSize {
  const name = pictureFileName(path);
  const m = /^u(\d+)uz\.webp$/.exec(name);
  if (m && Object.hasOwn(table.numbered, m[1]) && valid(table.numbered[m[1]])) return table.numbered[m[1]];
  if (name && Object.hasOwn(table.other, name) && valid(table.other[name])) return table.other[name];
  return DEFAULT_IMAGE_SIZE;
}
