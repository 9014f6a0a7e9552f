// Pictures drawn as ImageMagick vector scripts (MVG) and written with convert and cwebp.
import { execFile } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { promisify } from 'node:util';
import { cpus } from 'node:os';
import type { Sign } from './signs';

const run = promisify(execFile);

export const FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
export const FONT_BOLD = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf';

const RED = '#d7261e';
const BLUE = '#1f5fbf';
const GREEN = '#1b7f3b';
const YELLOW = '#f7c21a';
const INK = '#1b1f2a';

function q(s: string): string {
  // MVG strings in double quotes; percent signs would be read as escapes.
  return '"' + s.replace(/\\/g, '\\\\').replace(/"/g, '\\"').replace(/%/g, '%%') + '"';
}

const n = (v: number) => (Math.round(v * 100) / 100).toString();

/** A picture under construction, drawn in a 1280 x 720 design space and fitted to its real size. */
export class Canvas {
  private parts: string[] = [];
  constructor(readonly design = { w: 1280, h: 720 }) {}

  private style(fill: string, stroke?: string, sw?: number): string {
    return `fill ${fill} stroke ${stroke ?? 'none'} stroke-width ${n(sw ?? 0)}`;
  }
  rect(x1: number, y1: number, x2: number, y2: number, fill: string, stroke?: string, sw?: number, r = 0): this {
    const shape =
      r > 0
        ? `roundrectangle ${n(x1)},${n(y1)} ${n(x2)},${n(y2)} ${n(r)},${n(r)}`
        : `rectangle ${n(x1)},${n(y1)} ${n(x2)},${n(y2)}`;
    this.parts.push(`${this.style(fill, stroke, sw)} ${shape}`);
    return this;
  }
  circle(cx: number, cy: number, r: number, fill: string, stroke?: string, sw?: number): this {
    this.parts.push(`${this.style(fill, stroke, sw)} circle ${n(cx)},${n(cy)} ${n(cx + r)},${n(cy)}`);
    return this;
  }
  polygon(pts: [number, number][], fill: string, stroke?: string, sw?: number): this {
    this.parts.push(`${this.style(fill, stroke, sw)} polygon ${pts.map(([x, y]) => `${n(x)},${n(y)}`).join(' ')}`);
    return this;
  }
  line(x1: number, y1: number, x2: number, y2: number, color: string, sw: number): this {
    this.parts.push(
      `fill none stroke ${color} stroke-width ${n(sw)} stroke-linecap round line ${n(x1)},${n(y1)} ${n(x2)},${n(y2)}`,
    );
    return this;
  }
  text(
    x: number,
    y: number,
    s: string,
    size: number,
    color = INK,
    opts: { anchor?: 'start' | 'middle' | 'end'; bold?: boolean } = {},
  ): this {
    this.parts.push(
      `fill ${color} stroke none font ${q(opts.bold ? FONT_BOLD : FONT)} font-size ${n(size)} text-anchor ${opts.anchor ?? 'middle'} text ${n(x)},${n(y)} ${q(s)}`,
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
  /** The MVG script for a picture of the given real size: design space scaled to fit and centred. */
  mvg(width: number, height: number): string {
    const s = Math.min(width / this.design.w, height / this.design.h);
    const tx = (width - this.design.w * s) / 2;
    const ty = (height - this.design.h * s) / 2;
    return [
      'push graphic-context',
      `affine ${s},0,0,${s},${n(tx)},${n(ty)}`,
      ...this.parts,
      'pop graphic-context',
      '',
    ].join('\n');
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

/** Short pictogram text drawn inside a sign: a limit figure, arrows, or the rule number. */
export function signGlyph(sign: Sign): string {
  const limits: Record<string, string> = {
    '3.11': '8t',
    '3.12': '6t',
    '3.13': '3.5m',
    '3.14': '2.5m',
    '3.15': '10m',
    '3.16': '70m',
    '3.24': '40',
    '3.25': '40',
    '4.6': '30',
    '4.7': '30',
    '5.20': '60',
    '5.42': '40',
    '5.43': '40',
    '2.5': 'STOP',
    '3.17.1': 'BOJXONA',
    '3.17.2': '!',
    '3.17.3': 'NAZORAT',
    '5.17': 'P',
    '5.16': 'TAXI',
    '6.2': 'H',
    '6.6': 'TEL',
    '7.11': '8t',
    '7.8': '$',
    '7.9': '2 soat',
    '5.1': 'A',
    '5.2': 'A',
    '5.3': 'A',
    '5.4': 'A',
    '6.1': '+',
    '3.29': 'I',
    '3.30': 'II',
    '6.3': 'AYOQSh',
    '6.16': 'WC',
  };
  if (limits[sign.number]) return limits[sign.number];
  const t = sign.name;
  let arrows = '';
  if (/to'g'riga|to'g'rida/.test(t)) arrows += '↑';
  if (/o'ngga|o'ngda|o'ngdan|o'ng tomon/.test(t)) arrows += '→';
  if (/chapga|chapda|chapdan|chap tomon/.test(t)) arrows += '←';
  if (arrows) return arrows;
  return sign.number || '!';
}

/** Draws a sign centred at (cx, cy) with outer radius r, in the look of its category. */
export function drawSign(c: Canvas, sign: Sign, cx: number, cy: number, r: number): void {
  const g = signGlyph(sign);
  const gs = Math.min(r * 0.62, (r * 2.0) / Math.max(1, g.length));
  const num = sign.number;
  const endOfZone = /oxiri$|hudud oxiri|hududining oxiri/.test(sign.name);
  switch (sign.category) {
    case 0: {
      c.polygon(
        [
          [cx, cy - r],
          [cx + r * 0.98, cy + r * 0.72],
          [cx - r * 0.98, cy + r * 0.72],
        ],
        '#ffffff',
        RED,
        r * 0.13,
      );
      c.text(cx, cy + r * 0.45, g, gs * 0.75, INK, { bold: true });
      return;
    }
    case 1: {
      if (num === '2.1' || num === '2.2') {
        c.polygon(
          [
            [cx, cy - r],
            [cx + r, cy],
            [cx, cy + r],
            [cx - r, cy],
          ],
          YELLOW,
          '#ffffff',
          r * 0.12,
        );
        c.polygon(
          [
            [cx, cy - r * 1.06],
            [cx + r * 1.06, cy],
            [cx, cy + r * 1.06],
            [cx - r * 1.06, cy],
          ],
          'none',
          '#555',
          r * 0.02,
        );
        if (num === '2.2') c.line(cx - r * 0.55, cy + r * 0.55, cx + r * 0.55, cy - r * 0.55, INK, r * 0.1);
      } else if (num === '2.4') {
        c.polygon(
          [
            [cx - r * 0.98, cy - r * 0.72],
            [cx + r * 0.98, cy - r * 0.72],
            [cx, cy + r],
          ],
          '#ffffff',
          RED,
          r * 0.13,
        );
      } else if (num === '2.5') {
        const pts: [number, number][] = [];
        for (let i = 0; i < 8; i++) {
          const a = Math.PI / 8 + (i * Math.PI) / 4;
          pts.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
        }
        c.polygon(pts, RED, '#ffffff', r * 0.06);
        c.text(cx, cy + r * 0.2, 'STOP', r * 0.55, '#ffffff', { bold: true });
      } else if (num === '2.6') {
        c.circle(cx, cy, r, '#ffffff', RED, r * 0.16);
        c.text(cx - r * 0.25, cy + r * 0.3, '↑', r * 0.9, INK, { bold: true });
        c.text(cx + r * 0.25, cy + r * 0.3, '↓', r * 0.9, RED, { bold: true });
      } else if (num === '2.7') {
        c.rect(cx - r, cy - r, cx + r, cy + r, BLUE, '#ffffff', r * 0.06, r * 0.1);
        c.text(cx - r * 0.25, cy + r * 0.3, '↑', r * 0.9, '#ffffff', { bold: true });
        c.text(cx + r * 0.25, cy + r * 0.3, '↓', r * 0.9, RED, { bold: true });
      } else {
        c.polygon(
          [
            [cx, cy - r],
            [cx + r * 0.98, cy + r * 0.72],
            [cx - r * 0.98, cy + r * 0.72],
          ],
          '#ffffff',
          RED,
          r * 0.13,
        );
        c.text(cx, cy + r * 0.45, g, gs * 0.75, INK, { bold: true });
      }
      return;
    }
    case 2: {
      if (num === '3.1') {
        c.circle(cx, cy, r, RED, '#ffffff', r * 0.04);
        c.rect(cx - r * 0.7, cy - r * 0.16, cx + r * 0.7, cy + r * 0.16, '#ffffff');
      } else if (num === '3.27' || num === '3.28' || num === '3.29' || num === '3.30') {
        c.circle(cx, cy, r * 0.92, BLUE, RED, r * 0.16);
        c.line(cx - r * 0.62, cy - r * 0.62, cx + r * 0.62, cy + r * 0.62, RED, r * 0.16);
        if (num === '3.27') c.line(cx - r * 0.62, cy + r * 0.62, cx + r * 0.62, cy - r * 0.62, RED, r * 0.16);
        if (num === '3.29' || num === '3.30') c.text(cx - r * 0.3, cy + r * 0.2, g, r * 0.5, '#ffffff', { bold: true });
      } else if (endOfZone) {
        c.circle(cx, cy, r, '#ffffff', '#888', r * 0.04);
        c.text(cx, cy + gs * 0.35, g, gs, '#777', { bold: true });
        for (const d of [-0.24, -0.08, 0.08, 0.24])
          c.line(cx - r * 0.6 + d * r, cy + r * 0.6 + d * r, cx + r * 0.6 + d * r, cy - r * 0.6 + d * r, INK, r * 0.05);
      } else {
        c.circle(cx, cy, r * 0.92, '#ffffff', RED, r * 0.16);
        c.text(cx, cy + gs * 0.35, g, gs, INK, { bold: true });
      }
      return;
    }
    case 3: {
      c.circle(cx, cy, r, BLUE, '#ffffff', r * 0.04);
      c.text(cx, cy + gs * 0.35, g, gs, '#ffffff', { bold: true });
      if (endOfZone) c.line(cx - r * 0.6, cy + r * 0.6, cx + r * 0.6, cy - r * 0.6, RED, r * 0.1);
      return;
    }
    case 4: {
      const fill = num === '5.1' || num === '5.2' ? GREEN : BLUE;
      c.rect(cx - r, cy - r * 0.85, cx + r, cy + r * 0.85, fill, '#ffffff', r * 0.05, r * 0.12);
      c.rect(cx - r * 0.6, cy - r * 0.5, cx + r * 0.6, cy + r * 0.5, '#ffffff', undefined, 0, r * 0.06);
      c.text(cx, cy + gs * 0.3, g, gs * 0.8, fill, { bold: true });
      if (endOfZone) c.line(cx - r * 0.8, cy + r * 0.7, cx + r * 0.8, cy - r * 0.7, RED, r * 0.1);
      return;
    }
    case 5: {
      c.rect(cx - r * 0.78, cy - r, cx + r * 0.78, cy + r, BLUE, '#ffffff', r * 0.04, r * 0.1);
      c.rect(cx - r * 0.58, cy - r * 0.8, cx + r * 0.58, cy + r * 0.36, '#ffffff', undefined, 0, r * 0.04);
      c.text(cx, cy - r * 0.2 + gs * 0.3, g, gs * 0.7, INK, { bold: true });
      return;
    }
    default: {
      c.rect(cx - r, cy - r * 0.55, cx + r, cy + r * 0.55, '#ffffff', INK, r * 0.06, r * 0.08);
      c.text(cx, cy + gs * 0.3, g, gs * 0.8, INK, { bold: true });
    }
  }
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

async function renderOne(job: PictureJob, tmpBase: string): Promise<void> {
  mkdirSync(dirname(job.out), { recursive: true });
  // The script goes inline: the system's ImageMagick policy refuses "@file" arguments.
  const base = [
    '-size',
    `${job.width}x${job.height}`,
    `xc:${job.background}`,
    '-draw',
    job.canvas.mvg(job.width, job.height),
    '-strip',
  ];
  const ext = job.out.slice(job.out.lastIndexOf('.') + 1);
  if (ext === 'webp') {
    const ppm = `${tmpBase}.ppm`;
    await run('convert', [...base, '-depth', '8', `ppm:${ppm}`]);
    await run('cwebp', ['-quiet', '-q', '72', '-m', '4', '-mt', ppm, '-o', job.out]);
    rmSync(ppm);
  } else if (ext === 'png') {
    await run('convert', [...base, '-define', 'png:exclude-chunks=date,time', `png:${job.out}`]);
  } else if (ext === 'jpg') {
    await run('convert', [...base, '-quality', '86', `jpg:${job.out}`]);
  } else if (ext === 'gif') {
    await run('convert', [...base, '-colors', '64', `gif:${job.out}`]);
  } else if (ext === 'ico') {
    const sizes = job.width >= 256 ? '256,64,48,32,16' : '48,32,16';
    await run('convert', [...base, '-define', `icon:auto-resize=${sizes}`, `ico:${job.out}`]);
  } else throw new Error(`no encoder for ${job.out}`);
}
