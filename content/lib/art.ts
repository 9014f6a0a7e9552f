// Vector drawing in a 100 x 100 design box, written out as SVG. Every coordinate is written as a
// whole number of tenths (the SVG's own space is 1000 x 1000), so a drawing's data carries no
// decimal numbers of its own: the only digits with a point in it are texts the drawing shows.

export const INK = '#1b1f2a';
export const WHITE = '#ffffff';
export const RED = '#d7261e';
export const BLUE = '#1f5fbf';
export const GREEN = '#1b7f3b';
export const YELLOW = '#f7c21a';
export const ORANGE = '#f08a24';
export const GREY = '#8a8f98';

export const FONT_FAMILY = 'DejaVu Sans';

const k = (v: number) => String(Math.round(v * 10));

function attrs(fill: string, stroke?: string, sw?: number, extra = ''): string {
  const s = stroke ? ` stroke="${stroke}" stroke-width="${k(sw ?? 1)}" stroke-linejoin="round"` : '';
  return `fill="${fill}"${s}${extra}`;
}

function esc(s: string): string {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

/** Path data with its coordinates scaled to tenths; an arc's rotation and flags stay as written. */
export function scalePath(d: string): string {
  const out: string[] = [];
  let cmd = '';
  let i = 0;
  for (const tok of d.match(/[A-Za-z]|-?(?:\d+\.?\d*|\.\d+)/g) ?? []) {
    if (/[A-Za-z]/.test(tok)) {
      cmd = tok;
      i = 0;
      out.push(tok);
      continue;
    }
    const inArc = cmd === 'A' || cmd === 'a';
    const keep = inArc && [2, 3, 4].includes(i % 7);
    out.push(keep ? String(Math.round(Number(tok))) : k(Number(tok)));
    i++;
  }
  return out.join(' ');
}

/** A pictogram drawn in its own 100 x 100 box in the given colour, over the given background. */
export type Pictogram = (a: Art, color: string, bg: string) => void;

export class Art {
  readonly parts: string[] = [];
  /** The shape of the sign's plate, as its frame names it ("triangle", "circle-red" …). */
  shape?: string;

  rect(
    x: number,
    y: number,
    w: number,
    h: number,
    fill: string,
    o: { stroke?: string; sw?: number; r?: number } = {},
  ): this {
    const r = o.r ? ` rx="${k(o.r)}"` : '';
    this.parts.push(
      `<rect x="${k(x)}" y="${k(y)}" width="${k(w)}" height="${k(h)}"${r} ${attrs(fill, o.stroke, o.sw)}/>`,
    );
    return this;
  }
  circle(cx: number, cy: number, r: number, fill: string, stroke?: string, sw?: number): this {
    this.parts.push(`<circle cx="${k(cx)}" cy="${k(cy)}" r="${k(r)}" ${attrs(fill, stroke, sw)}/>`);
    return this;
  }
  ellipse(cx: number, cy: number, rx: number, ry: number, fill: string): this {
    this.parts.push(`<ellipse cx="${k(cx)}" cy="${k(cy)}" rx="${k(rx)}" ry="${k(ry)}" fill="${fill}"/>`);
    return this;
  }
  /** A closed polygon through flat coordinate pairs. */
  poly(pts: number[], fill: string, stroke?: string, sw?: number): this {
    const p: string[] = [];
    for (let i = 0; i < pts.length; i += 2) p.push(`${k(pts[i])},${k(pts[i + 1])}`);
    this.parts.push(`<polygon points="${p.join(' ')}" ${attrs(fill, stroke, sw)}/>`);
    return this;
  }
  /** An open line through flat coordinate pairs, round ends unless told otherwise. */
  line(pts: number[], color: string, sw: number, cap: 'round' | 'butt' | 'square' = 'round', dash?: number[]): this {
    const p: string[] = [];
    for (let i = 0; i < pts.length; i += 2) p.push(`${k(pts[i])},${k(pts[i + 1])}`);
    const d = dash ? ` stroke-dasharray="${dash.map(k).join(' ')}"` : '';
    this.parts.push(
      `<polyline points="${p.join(' ')}" fill="none" stroke="${color}" stroke-width="${k(sw)}" stroke-linecap="${cap}" stroke-linejoin="round"${d}/>`,
    );
    return this;
  }
  path(d: string, fill: string, stroke?: string, sw?: number, cap: 'round' | 'butt' = 'round'): this {
    const c = stroke ? ` stroke-linecap="${cap}"` : '';
    this.parts.push(`<path d="${scalePath(d)}" ${attrs(fill, stroke, sw, c)}/>`);
    return this;
  }
  /** Text centred on x (or starting there) with its middle at y; shrunk to fit maxW when given. */
  text(
    x: number,
    y: number,
    s: string,
    size: number,
    fill: string,
    o: { anchor?: 'start' | 'middle' | 'end'; maxW?: number; bold?: boolean } = {},
  ): this {
    const width = s.length * size * 0.7;
    const fs = o.maxW && width > o.maxW ? (size * o.maxW) / width : size;
    const weight = o.bold === false ? '' : ' font-weight="bold"';
    this.parts.push(
      `<text x="${k(x)}" y="${k(y + fs * 0.36)}" font-family="${FONT_FAMILY}"${weight} font-size="${k(fs)}" text-anchor="${o.anchor ?? 'middle'}" fill="${fill}">${esc(s)}</text>`,
    );
    return this;
  }
  /** Draws a pictogram fitted into the box (x, y, w, h), optionally mirrored or turned about its centre. */
  place(
    x: number,
    y: number,
    w: number,
    h: number,
    draw: Pictogram,
    color: string,
    o: { flip?: boolean; flipV?: boolean; rot?: number; bg?: string } = {},
  ): this {
    const inner = new Art();
    draw(inner, color, o.bg ?? WHITE);
    const t: string[] = [];
    if (o.rot) t.push(`rotate(${Math.round(o.rot)} 500 500)`);
    if (o.flip) t.push('translate(1000 0) scale(-1 1)');
    if (o.flipV) t.push('translate(0 1000) scale(1 -1)');
    const g = t.length ? `<g transform="${t.join(' ')}">${inner.parts.join('')}</g>` : inner.parts.join('');
    this.parts.push(
      `<svg x="${k(x)}" y="${k(y)}" width="${k(w)}" height="${k(h)}" viewBox="0 0 1000 1000" overflow="visible">${g}</svg>`,
    );
    return this;
  }
  /** Another drawing's elements, as they are. */
  raw(svg: string): this {
    this.parts.push(svg);
    return this;
  }
  /** The whole drawing as an SVG document of the given pixel size. */
  svg(width = 1000, height = 1000): string {
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 1000 1000">${this.parts.join('')}</svg>`;
  }
}

/**
 * A thick arrow along a line through flat coordinate pairs, with a head at the last point pointing
 * along the last segment.
 */
export function arrow(a: Art, pts: number[], color: string, w = 10, head = 1): void {
  const n = pts.length;
  const [x1, y1, x2, y2] = [pts[n - 4], pts[n - 3], pts[n - 2], pts[n - 1]];
  const len = Math.hypot(x2 - x1, y2 - y1) || 1;
  const ux = (x2 - x1) / len;
  const uy = (y2 - y1) / len;
  const hl = w * 1.7 * head;
  const hw = w * 1.35 * head;
  const bx = x2 - ux * hl;
  const by = y2 - uy * hl;
  a.line([...pts.slice(0, n - 2), bx + ux * 0.5, by + uy * 0.5], color, w, 'butt');
  a.poly([x2, y2, bx - uy * hw, by + ux * hw, bx + uy * hw, by - ux * hw], color);
}
