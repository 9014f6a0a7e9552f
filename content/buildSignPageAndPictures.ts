// The sign catalogue page with its pictures, and the root pictures of the page (icons, logo,
// background and preview pictures). Deterministic: the same bytes on every run.
//   npx tsx content/buildSignPageAndPictures.ts <content-dir> [<sign-sheet.png>]
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Canvas, drawSign, renderAll, renderSvg, wrap, type PictureJob } from './lib/draw';
import { signElements } from './lib/signArt';
import { loadSigns } from './lib/signs';

const NAVY = '#14213d';
const ACCENT = '#10b981';

function esc(s: string): string {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

export function signPage(): string {
  const cats = loadSigns();
  const parts: string[] = [];
  for (const c of cats) {
    parts.push(`<div class="category">`, `<h3 class="categories-header">${esc(c.title)}</h3>`, `<div class="row">`);
    for (const s of c.signs) {
      parts.push(
        `<div class="dez-box">`,
        `<div class="dez-media"><img src="${esc(s.file)}" alt="${esc(s.raw)}" title="${esc(s.raw)}" loading="lazy"></div>`,
        `<div class="dez-info"><p id="prodname" class="prodname">${esc(s.raw)}</p></div>`,
        `</div>`,
      );
    }
    parts.push(`</div>`, `</div>`);
  }
  return `<!doctype html>
<html lang="uz">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Yo'l belgilari</title>
<style>
body{font-family:sans-serif;margin:0 auto;max-width:1100px;padding:16px;color:#1b1f2a}
.categories-header{margin:24px 0 12px;font-size:20px}
.row{display:grid;grid-template-columns:repeat(auto-fill,minmax(150px,1fr));gap:12px}
.dez-box{border:1px solid #d5dbe6;border-radius:8px;padding:8px;text-align:center}
.dez-media img{width:120px;height:120px;object-fit:contain}
.prodname{font-size:13px;margin:6px 0 0}
</style>
</head>
<body>
<h1>Yo'l belgilari</h1>
${parts.join('\n')}
</body>
</html>
`;
}

function signJobs(dir: string): PictureJob[] {
  return loadSigns().flatMap((c) =>
    c.signs.map((s) => {
      const canvas = new Canvas({ w: 1000, h: 1000 });
      drawSign(canvas, s, 500, 500, 480);
      return { out: join(dir, s.file), width: 160, height: 160, background: '#ffffff', canvas };
    }),
  );
}

/** One picture of every sign with its number and name below, to look the drawings over at once. */
export function contactSheet(): string {
  const signs = loadSigns().flatMap((c) => c.signs);
  const cols = 14;
  const cw = 170;
  const ch = 230;
  const rows = Math.ceil(signs.length / cols);
  const c = new Canvas({ w: cols * cw, h: rows * ch });
  signs.forEach((s, i) => {
    const x = (i % cols) * cw;
    const y = Math.floor(i / cols) * ch;
    c.rect(x + 4, y + 4, x + cw - 4, y + ch - 4, '#ffffff', '#d5dbe6', 1);
    c.nested(x + 25, y + 10, 120, 120, signElements(s));
    c.text(x + cw / 2, y + 150, s.number || '—', 15, '#1b1f2a', { bold: true });
    wrap(s.name, 24)
      .slice(0, 4)
      .forEach((l, k) => c.text(x + cw / 2, y + 168 + k * 14, l, 11, '#4a5568'));
  });
  return c.svg(cols * cw, rows * ch, '#eef2f7');
}

/** The program's mark: a dark rounded square with a white road bending into the distance. */
function logo(): Canvas {
  const c = new Canvas({ w: 512, h: 512 });
  c.rect(16, 16, 496, 496, NAVY, undefined, 0, 110);
  c.polygon(
    [
      [200, 150],
      [312, 150],
      [420, 470],
      [92, 470],
    ],
    '#ffffff',
  );
  c.polygon(
    [
      [222, 175],
      [290, 175],
      [380, 470],
      [132, 470],
    ],
    '#3b4a6b',
  );
  for (const [y1, y2] of [
    [190, 230],
    [270, 330],
    [380, 460],
  ] as const)
    c.line(256, y1, 256, y2, '#ffffff', 10 + (y1 - 180) / 25);
  c.circle(256, 95, 44, ACCENT);
  c.text(256, 118, 'R', 64, '#ffffff', { bold: true });
  return c;
}

function heroBackground(): Canvas {
  const c = new Canvas({ w: 1920, h: 1080 });
  c.rect(0, 0, 1920, 620, '#1e3a5f');
  c.rect(0, 620, 1920, 1080, '#24324a');
  c.polygon(
    [
      [900, 620],
      [1020, 620],
      [1700, 1080],
      [220, 1080],
    ],
    '#3a4559',
  );
  for (const [y1, y2] of [
    [640, 700],
    [740, 840],
    [900, 1060],
  ] as const)
    c.line(960, y1, 960, y2, '#e9eef6', 6 + (y1 - 620) / 20);
  c.circle(1500, 260, 90, '#f7c21a');
  return c;
}

function preview(): Canvas {
  const c = new Canvas({ w: 1200, h: 630 });
  c.rect(0, 0, 1200, 630, NAVY);
  c.rect(90, 165, 390, 465, '#ffffff', undefined, 0, 60);
  c.text(240, 360, 'R', 170, NAVY, { bold: true });
  c.text(460, 290, 'Rulmon', 96, '#ffffff', { anchor: 'start', bold: true });
  c.text(460, 370, 'Haydovchilik imtihoniga tayyorlanish', 38, '#cbd5e1', { anchor: 'start' });
  c.text(460, 430, '1275 savol · 64 bilet · 3 tilda', 34, ACCENT, { anchor: 'start', bold: true });
  return c;
}

function wordmark(): Canvas {
  const c = new Canvas({ w: 180, h: 65 });
  c.rect(4, 6, 57, 59, NAVY, undefined, 0, 12);
  c.text(30, 46, 'R', 38, '#ffffff', { bold: true });
  c.text(68, 44, 'Rulmon', 26, NAVY, { anchor: 'start', bold: true });
  return c;
}

const FAVICON_SVG = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<rect x="16" y="16" width="480" height="480" rx="110" fill="${NAVY}"/>
<polygon points="200,150 312,150 420,470 92,470" fill="#ffffff"/>
<polygon points="222,175 290,175 380,470 132,470" fill="#3b4a6b"/>
<circle cx="256" cy="95" r="44" fill="${ACCENT}"/>
<text x="256" y="118" font-family="DejaVu Sans, Arial, sans-serif" font-weight="bold" font-size="64" text-anchor="middle" fill="#ffffff">R</text>
</svg>
`;

export async function buildStatic(out: string): Promise<void> {
  const belgilar = join(out, 'belgilar');
  rmSync(belgilar, { recursive: true, force: true });
  mkdirSync(belgilar, { recursive: true });
  writeFileSync(join(belgilar, 'belgilar.html'), signPage());
  writeFileSync(join(out, 'favicon.svg'), FAVICON_SVG);
  const root = (name: string, w: number, h: number, canvas: Canvas, background = '#ffffff'): PictureJob => ({
    out: join(out, name),
    width: w,
    height: h,
    background,
    canvas,
  });
  const jobs: PictureJob[] = [
    ...signJobs(belgilar),
    root('favicon.ico', 48, 48, logo(), 'none'),
    root('logo.ico', 256, 256, logo(), 'none'),
    root('favicon-32x32.png', 32, 32, logo(), 'none'),
    root('favicon-16x16.png', 16, 16, logo(), 'none'),
    root('apple-touch-icon.png', 180, 180, logo(), NAVY),
    root('hero-bg-640.webp', 640, 360, heroBackground(), '#1e3a5f'),
    root('hero-bg-1024.webp', 1024, 576, heroBackground(), '#1e3a5f'),
    root('hero-bg-1920.webp', 1920, 1080, heroBackground(), '#1e3a5f'),
    root('rasm1.webp', 1200, 630, preview(), NAVY),
    root('rasm32.webp', 180, 65, wordmark()),
  ];
  await renderAll(jobs, join(out, '.tmp-static'));
}

if (process.argv[1]?.endsWith('buildSignPageAndPictures.ts')) {
  const out = process.argv[2];
  const sheet = process.argv[3];
  if (!out) {
    console.error('usage: buildSignPageAndPictures.ts <content-dir> [<contact-sheet.png>]');
    process.exit(2);
  }
  buildStatic(out).then(() => {
    if (sheet) writeFileSync(sheet, renderSvg(contactSheet()));
    console.log(`sign page and root pictures written to ${out}${sheet ? `, contact sheet to ${sheet}` : ''}`);
  });
}
