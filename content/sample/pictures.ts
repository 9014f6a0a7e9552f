// Drawings of the sample question pictures: a sign on a card, a sign by the road, a labelled fact card.
import { Canvas, drawSign, wrap } from '../lib/draw';
import type { Sign } from '../lib/signs';
import type { FigureFact, PenaltyFact } from './facts';

export const ACCENTS: Record<string, string> = {
  rose: '#f43f5e',
  amber: '#f59e0b',
  sky: '#0ea5e9',
  violet: '#8b5cf6',
  emerald: '#10b981',
  cyan: '#06b6d4',
  orange: '#f97316',
  indigo: '#6366f1',
  teal: '#14b8a6',
};

export function signCard(sign: Sign): Canvas {
  const c = new Canvas();
  c.rect(340, 40, 940, 680, '#ffffff', '#c9d2e0', 3, 28);
  drawSign(c, sign, 640, 330, 220);
  return c;
}

export function signByRoad(sign: Sign): Canvas {
  const c = new Canvas();
  c.rect(0, 0, 1280, 420, '#cfe4f7');
  c.rect(0, 420, 1280, 720, '#a7c98f');
  c.polygon(
    [
      [560, 420],
      [720, 420],
      [1180, 720],
      [100, 720],
    ],
    '#6b6f76',
  );
  for (const [y1, y2] of [
    [430, 470],
    [500, 560],
    [600, 690],
  ] as const)
    c.line(640, y1, 640, y2, '#ffffff', 4 + (y1 - 420) / 30);
  c.rect(1000, 230, 1016, 660, '#8a8f98'); // from the sign's middle, so a low plate stands on it too
  drawSign(c, sign, 1008, 230, 130);
  return c;
}

export function factCard(accent: string, title: string, lines: string[], big: string): Canvas {
  const c = new Canvas();
  const color = ACCENTS[accent] ?? accent;
  c.rect(80, 50, 1200, 670, '#ffffff', '#d5dbe6', 3, 26);
  c.rect(80, 50, 1200, 150, color, undefined, 0, 26);
  c.rect(80, 120, 1200, 150, color);
  c.text(640, 118, wrap(title, 46)[0], 40, '#ffffff', { bold: true });
  let y = 225;
  for (const l of lines) y = c.paragraph(640, y, l, 36, 52, '#2d3748', { maxLines: 3 }) + 10;
  c.rect(380, 500, 900, 630, '#f4f6fa', color, 4, 20);
  c.text(640, 590, big, big.length > 14 ? 44 : 64, color, { bold: true });
  return c;
}

// The picture of a yes/no question shows only what is asked about, never a value: a learner who
// remembers the card of a question answered "no" must not remember a wrong figure from it.

export function figureCheckCard(f: FigureFact): Canvas {
  return factCard(f.accent, f.topic.oz, [f.heading.oz, f.label.oz], '?');
}

export function penaltyCheckCard(p: PenaltyFact): Canvas {
  return factCard('rose', 'Avtodrom: jarima ballari', [p.text.oz], '?');
}
