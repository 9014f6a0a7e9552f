import { describe, expect, it } from 'vitest';
import { resolveImageUrl } from './resolveImageUrl';
import { DEFAULT_IMAGE_SIZE, imageSizeFor, type ImageSizeTable } from './imageSize';

describe('resolveImageUrl', () => {
  it.each([
    ['u12uz.webp', '/images/u12uz.webp'],
    ['/images/u12uz.webp', '/images/u12uz.webp'],
    ['images/u12uz.webp', '/images/u12uz.webp'],
    ['  u12uz.webp ', '/images/u12uz.webp'],
    ['u12uz', '/images/u12uz.webp'],
    ['u12uz.gif', '/images/u12uz.webp'],
    ['PIC.PNG', '/images/PIC.PNG'],
    ['a.JPeG', '/images/a.JPeG'],
    ['//images/x.webp', '/images//images/x.webp'],
    ['https://cdn.example/x.gif', 'https://cdn.example/x.gif'],
    ['', undefined],
    ['   ', undefined],
    [undefined, undefined],
  ])('%j -> %j', (name, want) => {
    expect(resolveImageUrl(name)).toBe(want);
  });

  it('uses the given prefix', () => {
    expect(resolveImageUrl('/images/u1uz', '/p/')).toBe('/p/u1uz.webp');
  });
});

describe('picture size lookup', () => {
  const table: ImageSizeTable = {
    numbered: { '1': [1183, 720], '5': [0, 10], '7': [Number.NaN, 3] as [number, number] },
    other: { 'u63-4.webp': [1280, 719], 'u5uz.webp': [10, 20] },
  };
  it.each([
    ['/images/u1uz.webp', [1183, 720]],
    ['/images/u1uz.webp?v=dev', [1183, 720]],
    ['/images/u1uz.webp#top', [1183, 720]],
    ['/images/u01uz.webp', DEFAULT_IMAGE_SIZE],
    ['/images/U1UZ.WEBP', DEFAULT_IMAGE_SIZE],
    ['/images/u63-4.webp', [1280, 719]],
    ['/images/u5uz.webp', [10, 20]],
    ['/images/u7uz.webp', DEFAULT_IMAGE_SIZE],
    ['/images/none.webp', DEFAULT_IMAGE_SIZE],
    ['', DEFAULT_IMAGE_SIZE],
  ])('%s', (path, want) => {
    expect(imageSizeFor(path, table)).toEqual(want);
  });

  it('knows the delivered pictures', () => {
    expect(imageSizeFor('/images/u1uz.webp?x=1')).toEqual([1183, 720]);
    expect(imageSizeFor('/images/u64-16.webp')).toEqual([1280, 720]);
    expect(DEFAULT_IMAGE_SIZE).toEqual([1280, 794]);
  });
});
