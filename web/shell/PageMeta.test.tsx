import { act, render } from '@testing-library/react';
import { hydrateRoot } from 'react-dom/client';
import { describe, expect, it, vi } from 'vitest';
import { PageMeta, SITE_ORIGIN } from './PageMeta';

const meta = (attr: 'name' | 'property', key: string) =>
  document.head.querySelector(`meta[${attr}="${key}"]`)?.getAttribute('content');

describe('PageMeta', () => {
  it('writes the whole head of a screen', () => {
    render(
      <PageMeta
        title="Test variantlari - 64 variant"
        description="64 test varianti."
        path="/variant"
        keywords="test varianti, prava test"
      />,
    );
    const title = 'Test variantlari - 64 variant | Rulmon';
    const url = `${SITE_ORIGIN}/variant`;
    const image = `${SITE_ORIGIN}/rasm1.webp`;
    expect(document.title).toBe(title);
    expect(document.head.querySelector('link[rel="canonical"]')?.getAttribute('href')).toBe(url);
    expect({
      title: meta('name', 'title'),
      description: meta('name', 'description'),
      keywords: meta('name', 'keywords'),
      author: meta('name', 'author'),
      robots: meta('name', 'robots'),
      ogType: meta('property', 'og:type'),
      ogUrl: meta('property', 'og:url'),
      ogTitle: meta('property', 'og:title'),
      ogDescription: meta('property', 'og:description'),
      ogImage: meta('property', 'og:image'),
      ogLocale: meta('property', 'og:locale'),
      ogSiteName: meta('property', 'og:site_name'),
      card: meta('name', 'twitter:card'),
      twitterUrl: meta('name', 'twitter:url'),
      twitterTitle: meta('name', 'twitter:title'),
      twitterDescription: meta('name', 'twitter:description'),
      twitterImage: meta('name', 'twitter:image'),
    }).toEqual({
      title,
      description: '64 test varianti.',
      keywords: 'test varianti, prava test',
      author: 'Rulmon',
      robots: 'index, follow',
      ogType: 'website',
      ogUrl: url,
      ogTitle: title,
      ogDescription: '64 test varianti.',
      ogImage: image,
      ogLocale: 'uz_UZ',
      ogSiteName: 'Rulmon',
      card: 'summary_large_image',
      twitterUrl: url,
      twitterTitle: title,
      twitterDescription: '64 test varianti.',
      twitterImage: image,
    });
    expect(document.documentElement.lang).toBe('uz');
  });

  it.each([
    ['absent', undefined],
    ['empty', ''],
  ])('keywords %s: left out; path "/" keeps the bare title; noIndex closes robots', (_label, keywords) => {
    render(<PageMeta title="Rulmon — Desktop" description="YHQ testlari" path="/" keywords={keywords} noIndex />);
    expect(document.title).toBe('Rulmon — Desktop');
    expect(document.head.querySelector('meta[name="keywords"]')).toBeNull();
    expect(meta('name', 'robots')).toBe('noindex, nofollow');
  });

  it("replaces the previous screen's elements", () => {
    const { rerender } = render(<PageMeta key="a" title="A" description="a" path="/a" keywords="k" />);
    rerender(<PageMeta key="b" title="B" description="b" path="/b" />);
    expect(document.head.querySelectorAll('title')).toHaveLength(1);
    expect(document.title).toBe('B | Rulmon');
    expect(document.head.querySelectorAll('meta[name="description"]')).toHaveLength(1);
    expect(document.head.querySelector('meta[name="keywords"]')).toBeNull();
  });

  it("sets the entry page's elements of the same kinds aside while a screen declares its own", async () => {
    document.head.innerHTML = [
      '<title>Entry</title>',
      '<meta name="description" content="entry">',
      '<meta name="keywords" content="entry">',
      '<meta name="robots" content="index, follow">',
      '<link rel="canonical" href="https://entry/">',
      '<meta property="og:title" content="Entry">',
      '<meta name="twitter:title" content="Entry">',
      '<meta name="language" content="Uzbek">',
    ].join('');
    const entry = document.head.innerHTML;
    vi.resetModules();
    const { PageMeta: Fresh } = await import('./PageMeta');
    const { unmount } = render(<Fresh title="Rulmon — Desktop" description="YHQ testlari" path="/" noIndex />);
    const all = (selector: string) => [...document.head.querySelectorAll(selector)];
    expect(all('title').map((e) => e.textContent)).toEqual(['Rulmon — Desktop']);
    expect(all('meta[name="robots"]').map((e) => e.getAttribute('content'))).toEqual(['noindex, nofollow']);
    expect(all('meta[name="description"]').map((e) => e.getAttribute('content'))).toEqual(['YHQ testlari']);
    expect(all('meta[name="keywords"]')).toHaveLength(0);
    expect(all('link[rel="canonical"]')).toHaveLength(1);
    expect(all('meta[property="og:title"]')).toHaveLength(1);
    expect(all('meta[name="twitter:title"]')).toHaveLength(1);
    // Elements of other kinds stay.
    expect(all('meta[name="language"]')).toHaveLength(1);
    unmount();
    expect(document.head.innerHTML).toBe(entry);
    document.head.innerHTML = '';
  });
  it("keeps one of each element when the page takes over a drawn screen whose head matches the entry page's", async () => {
    // Hydrating lets React adopt the entry page's title and the tags whose values equal the screen's.
    document.head.innerHTML = [
      '<title>Entry</title>',
      '<meta name="description" content="entry">',
      `<link rel="canonical" href="${SITE_ORIGIN}/">`,
      '<meta property="og:locale" content="uz_UZ">',
      '<meta name="author" content="Rulmon">',
      '<meta name="language" content="Uzbek">',
    ].join('');
    const entry = document.head.innerHTML;
    vi.resetModules();
    const { PageMeta: Fresh } = await import('./PageMeta');
    const container = document.createElement('div');
    container.innerHTML = '<p>drawn</p>';
    document.body.append(container);
    const drawn = container.firstChild;
    const screen = (
      <>
        <Fresh title="Rulmon — Desktop" description="YHQ testlari" path="/" noIndex />
        <p>drawn</p>
      </>
    );
    const root = await act(async () => hydrateRoot(container, screen));
    const all = (selector: string) => [...document.head.querySelectorAll(selector)];
    expect(container.firstChild).toBe(drawn);
    expect(all('title').map((e) => e.textContent)).toEqual(['Rulmon — Desktop']);
    expect(document.title).toBe('Rulmon — Desktop');
    expect(all('meta[name="description"]').map((e) => e.getAttribute('content'))).toEqual(['YHQ testlari']);
    for (const selector of ['link[rel="canonical"]', 'meta[property="og:locale"]', 'meta[name="author"]'])
      expect(all(selector)).toHaveLength(1);
    expect(all('meta[name^="twitter:"]')).toHaveLength(5);
    expect(all('meta[name="language"]')).toHaveLength(1);
    act(() => root.unmount());
    expect(document.head.innerHTML).toBe(entry);
    container.remove();
    document.head.innerHTML = '';
  });
});
