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
// evaluated: before any screen has rendered, so none of them is a screen's. Each
// keeps a copy of itself as the page carried it.
const entrySlots: { element: Element; original: Element }[] =
  typeof document === 'undefined'
    ? []
    : [...document.head.querySelectorAll(DECLARED_KINDS)].map((element) => ({
        element,
        original: element.cloneNode(true) as Element,
      }));
const entryPlaces = new Map<Comment, Element>();
let declaring = 0;

// The head elements the mounted screens declare. When the page takes over the
// entry page's pre-drawn home screen, React adopts the entry page's elements
// that match the screen's (its title, and tags of equal value) as the screen's
// own, and removes them with the screen.
const declared = new Set<Element>();
const declare = (element: Element | null) => {
  if (!element) return;
  declared.add(element);
  return () => void declared.delete(element);
};

/**
 * While a screen declares its metadata, the entry page's elements of the same
 * kinds leave the head, so each kind is there once, with the screen's value;
 * a screen without metadata (not found) gets them back as the page carried them.
 */
function useEntryHeadSetAside() {
  useLayoutEffect(() => {
    if (declaring++ === 0) {
      for (const slot of entrySlots) {
        if (!slot.element.isConnected) continue;
        const place = document.createComment('');
        if (declared.has(slot.element)) {
          // Adopted by the screen: it stays as the screen's; a copy comes back in its place.
          slot.element.before(place);
          slot.element = slot.original.cloneNode(true) as Element;
        } else {
          slot.element.replaceWith(place);
        }
        entryPlaces.set(place, slot.element);
      }
    }
    return () => {
      if (--declaring > 0) return;
      for (const [place, element] of entryPlaces) place.replaceWith(element);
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
      <title ref={declare}>{full}</title>
      <meta ref={declare} name="title" content={full} />
      <meta ref={declare} name="description" content={description} />
      {keywords ? <meta ref={declare} name="keywords" content={keywords} /> : null}
      <meta ref={declare} name="author" content={SITE_NAME} />
      <meta ref={declare} name="robots" content={noIndex ? 'noindex, nofollow' : 'index, follow'} />
      <link ref={declare} rel="canonical" href={url} />
      <meta ref={declare} property="og:type" content="website" />
      <meta ref={declare} property="og:url" content={url} />
      <meta ref={declare} property="og:title" content={full} />
      <meta ref={declare} property="og:description" content={description} />
      <meta ref={declare} property="og:image" content={image} />
      <meta ref={declare} property="og:locale" content="uz_UZ" />
      <meta ref={declare} property="og:site_name" content={SITE_NAME} />
      <meta ref={declare} name="twitter:card" content="summary_large_image" />
      <meta ref={declare} name="twitter:url" content={url} />
      <meta ref={declare} name="twitter:title" content={full} />
      <meta ref={declare} name="twitter:description" content={description} />
      <meta ref={declare} name="twitter:image" content={image} />
    </>
  );
}
