import { useEffect, useLayoutEffect } from 'react';

export interface PageMetaProps {
  title: string;
  description: string;
  /** Route path, beginning "/". */
  path: string;
  keywords?: string;
  ogImage?: string;
  noIndex?: boolean;
}

export const SITE_ORIGIN: string = __SITE_ORIGIN__;
const SITE_NAME = 'Rulmon';

export function fullTitle(title: string, path: string): string {
  return path === '/' ? title : `${title} | ${SITE_NAME}`;
}

/** Head elements of the kinds that `PageMeta` declares. */
const DECLARED_KINDS = [
  'title',
  'meta[name="title"]',
  'meta[name="description"]',
  'meta[name="keywords"]',
  'meta[name="author"]',
  'meta[name="robots"]',
  'link[rel="canonical"]',
  'meta[property^="og:"]',
  'meta[name^="twitter:"]',
].join(', ');

// The entry page's own elements of those kinds, taken when this module is first
// evaluated: before any screen has rendered, so none of them is a screen's.
const entryElements: Element[] =
  typeof document === 'undefined' ? [] : [...document.head.querySelectorAll(DECLARED_KINDS)];
const entryPlaces = new Map<Element, Comment>();
let declaring = 0;

/**
 * While a screen declares its metadata, the entry page's elements of the same
 * kinds leave the head, so each kind is there once, with the screen's value;
 * a screen without metadata (not found) gets them back.
 */
function useEntryHeadSetAside() {
  useLayoutEffect(() => {
    if (declaring++ === 0) {
      for (const element of entryElements) {
        if (!element.isConnected) continue;
        const place = document.createComment('');
        element.replaceWith(place);
        entryPlaces.set(element, place);
      }
    }
    return () => {
      if (--declaring > 0) return;
      for (const [element, place] of entryPlaces) place.replaceWith(element);
      entryPlaces.clear();
    };
  }, []);
}

/**
 * Head metadata of the current screen. React hoists these elements into the
 * document head and removes them with the screen, so the next screen's replace them.
 */
export function PageMeta({ title, description, path, keywords, ogImage, noIndex = false }: PageMetaProps) {
  const full = fullTitle(title, path);
  const url = SITE_ORIGIN + path;
  const image = ogImage ?? `${SITE_ORIGIN}/rasm1.webp`;

  useEntryHeadSetAside();

  useEffect(() => {
    // The site is Uzbek whatever the interface language.
    document.documentElement.lang = 'uz';
  }, []);

  return (
    <>
      <title>{full}</title>
      <meta name="title" content={full} />
      <meta name="description" content={description} />
      {keywords ? <meta name="keywords" content={keywords} /> : null}
      <meta name="author" content={SITE_NAME} />
      <meta name="robots" content={noIndex ? 'noindex, nofollow' : 'index, follow'} />
      <link rel="canonical" href={url} />
      <meta property="og:type" content="website" />
      <meta property="og:url" content={url} />
      <meta property="og:title" content={full} />
      <meta property="og:description" content={description} />
      <meta property="og:image" content={image} />
      <meta property="og:locale" content="uz_UZ" />
      <meta property="og:site_name" content={SITE_NAME} />
      <meta name="twitter:card" content="summary_large_image" />
      <meta name="twitter:url" content={url} />
      <meta name="twitter:title" content={full} />
      <meta name="twitter:description" content={description} />
      <meta name="twitter:image" content={image} />
    </>
  );
}
