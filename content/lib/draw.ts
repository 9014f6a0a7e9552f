// Pictures drawn as SVG, rendered with resvg and encoded with cwebp (WebP) or ImageMagick's
// convert (GIF, JPEG, icons).
import { execFile } from 'node:child_process';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { promisify } from 'node:util';
import { cpus } from 'node:os';
import { Resvg } from '@resvg/resvg-js';
import { FONT_FAMILY } from './art';
import { signElements } from './signArt';
import type { Sign } from './signs';

const run = promisify(execFile);

export const FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
export const FONT_BOLD = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf';

const INK = '#1b1f2a';

function esc(s: string): string {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

/** Whole design pixels: the drawing data of a picture carries no decimal numbers. */
const n = (v: number) => String(Math.round(v));

function paint(fill: string, stroke?: string, sw?: number): string {
  return `fill="${fill}"` + (stroke ? ` stroke="${stroke}" stroke-width="${n(sw ?? 1)}"` : '');
}

/** A picture under construction, drawn in a 1280 x 720 design space and fitted to its real size. */
export class Canvas {
  private parts: string[] = [];
  constructor(readonly design = { w: 1280, h: 720 }) {}

  rect(x1: number, y1: number, x2: number, y2: number, fill: string, stroke?: string, sw?: number, r = 0): this {
    const rx = r > 0 ? ` rx="${n(r)}"` : '';
    this.parts.push(
      `<rect x="${n(x1)}" y="${n(y1)}" width="${n(x2 - x1)}" height="${n(y2 - y1)}"${rx} ${paint(fill, stroke, sw)}/>`,
    );
    return this;
  }
  circle(cx: number, cy: number, r: number, fill: string, stroke?: string, sw?: number): this {
    this.parts.push(`<circle cx="${n(cx)}" cy="${n(cy)}" r="${n(r)}" ${paint(fill, stroke, sw)}/>`);
    return this;
  }
  polygon(pts: [number, number][], fill: string, stroke?: string, sw?: number): this {
    this.parts.push(
      `<polygon points="${pts.map(([x, y]) => `${n(x)},${n(y)}`).join(' ')}" ${paint(fill, stroke, sw)}/>`,
    );
    return this;
  }
  line(x1: number, y1: number, x2: number, y2: number, color: string, sw: number): this {
    this.parts.push(
      `<line x1="${n(x1)}" y1="${n(y1)}" x2="${n(x2)}" y2="${n(y2)}" stroke="${color}" stroke-width="${n(sw)}" stroke-linecap="round"/>`,
    );
    return this;
  }
  /** Text with its baseline at y. */
  text(
    x: number,
    y: number,
    s: string,
    size: number,
    color = INK,
    opts: { anchor?: 'start' | 'middle' | 'end'; bold?: boolean } = {},
  ): this {
    const weight = opts.bold ? ' font-weight="bold"' : '';
    this.parts.push(
      `<text x="${n(x)}" y="${n(y)}" font-family="${FONT_FAMILY}"${weight} font-size="${n(size)}" text-anchor="${opts.anchor ?? 'middle'}" fill="${color}">${esc(s)}</text>`,
    );
    return this;
  }
  /** Wraps s into lines of at most `chars` characters and draws them from y downwards; returns the y after the last line. */
  paragraph(
    x: number,
    y: number,
    s: string,
    size: number,
    chars: number,
    color = INK,
    opts: { anchor?: 'start' | 'middle'; bold?: boolean; maxLines?: number } = {},
  ): number {
    const lines = wrap(s, chars).slice(0, opts.maxLines ?? 99);
    for (const l of lines) {
      this.text(x, y, l, size, color, opts);
      y += size * 1.3;
    }
    return y;
  }
  /** Elements drawn in a 1000 x 1000 box, fitted into the square (x, y, size, size). */
  nested(x: number, y: number, w: number, h: number, elements: string): this {
    this.parts.push(
      `<svg x="${n(x)}" y="${n(y)}" width="${n(w)}" height="${n(h)}" viewBox="0 0 1000 1000">${elements}</svg>`,
    );
    return this;
  }
  /** The SVG document for a picture of the given real size: design space scaled to fit and centred. */
  svg(width: number, height: number, background?: string): string {
    const bg =
      background && background !== 'none'
        ? `<rect x="-100000" y="-100000" width="200000" height="200000" fill="${background}"/>`
        : '';
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${this.design.w} ${this.design.h}">${bg}${this.parts.join('')}</svg>`;
  }
}

export function wrap(s: string, chars: number): string[] {
  const out: string[] = [];
  let cur = '';
  for (const w of s.split(/\s+/)) {
    if (cur && (cur + ' ' + w).length > chars) {
      out.push(cur);
      cur = w;
    } else cur = cur ? cur + ' ' + w : w;
  }
  if (cur) out.push(cur);
  return out;
}

/** Draws a sign centred at (cx, cy) in a square of half-side r. */
export function drawSign(c: Canvas, sign: Sign, cx: number, cy: number, r: number): void {
  c.nested(cx - r, cy - r, 2 * r, 2 * r, signElements(sign));
}

export interface PictureJob {
  /** Output file; its extension picks the encoder (.webp through cwebp; .gif, .png, .jpg, .ico through convert). */
  out: string;
  width: number;
  height: number;
  background: string;
  canvas: Canvas;
}

/** Renders every job, several at a time; each job's bytes depend only on the job. */
export async function renderAll(jobs: PictureJob[], tmpDir: string): Promise<void> {
  mkdirSync(tmpDir, { recursive: true });
  let next = 0;
  const worker = async () => {
    while (next < jobs.length) {
      const i = next++;
      await renderOne(jobs[i], join(tmpDir, `p${i}`));
    }
  };
  await Promise.all(Array.from({ length: Math.max(2, cpus().length) }, worker));
  rmSync(tmpDir, { recursive: true, force: true });
}

const FONTS = { loadSystemFonts: false, fontFiles: [FONT, FONT_BOLD], defaultFontFamily: FONT_FAMILY };

/** PNG bytes of an SVG document, at the document's own pixel size. */
export function renderSvg(svg: string): Buffer {
  return new Resvg(svg, { font: FONTS }).render().asPng();
}

/** Raw RGBA pixels of an SVG document. */
export function svgPixels(svg: string): Buffer {
  return new Resvg(svg, { font: FONTS }).render().pixels;
}

async function renderOne(job: PictureJob, tmpBase: string): Promise<void> {
  mkdirSync(dirname(job.out), { recursive: true });
  const png = renderSvg(job.canvas.svg(job.width, job.height, job.background));
  const ext = job.out.slice(job.out.lastIndexOf('.') + 1);
  if (ext === 'png') {
    writeFileSync(job.out, png);
    return;
  }
  const tmp = `${tmpBase}.png`;
  writeFileSync(tmp, png);
  if (ext === 'webp') await run('cwebp', ['-quiet', '-q', '72', '-m', '4', '-mt', tmp, '-o', job.out]);
  else if (ext === 'jpg') await run('convert', [tmp, '-strip', '-quality', '86', `jpg:${job.out}`]);
  else if (ext === 'gif') await run('convert', [tmp, '-strip', '-colors', '64', `gif:${job.out}`]);
  else if (ext === 'ico') {
    const sizes = job.width >= 256 ? '256,64,48,32,16' : '48,32,16';
    await run('convert', [tmp, '-define', `icon:auto-resize=${sizes}`, `ico:${job.out}`]);
  } else throw new Error(`no encoder for ${job.out}`);
  rmSync(tmp);
}
