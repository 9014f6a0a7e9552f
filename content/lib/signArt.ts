// How each road sign looks: its shape, colours, border and pictogram, as vector data. A sign is
// looked up by its rule number (by its name for the few without one); the number itself is never
// drawn. The result is an SVG document of a 100 x 100 design box.
import { Art, BLUE, GREEN, GREY, INK, RED, WHITE, YELLOW, arrow, type Pictogram } from './art';
import * as P from './pictograms';
import type { Sign } from './signs';

type Draw = (a: Art) => void;
type Opts = { flip?: boolean; rot?: number };

// ------------------------------------------------------------------ frames

function warningFrame(a: Art): void {
  a.shape ??= 'triangle';
  a.poly([50, 7, 95, 86, 5, 86], RED, RED, 8);
  a.poly([50, 24, 81, 78, 19, 78], WHITE);
}
const warn =
  (pic: Pictogram, o: Opts = {}): Draw =>
  (a) => {
    warningFrame(a);
    a.place(31, 43, 38, 33, pic, INK, o);
  };

function prohibitFrame(a: Art, ring = RED, fill = WHITE): void {
  a.shape ??= 'circle-red';
  a.circle(50, 50, 44, fill, ring, 10);
}
const SLASH = (a: Art) => a.line([21, 21, 79, 79], RED, 8, 'butt');
const prohibit =
  (pic: Pictogram, o: Opts & { slash?: boolean; color?: string } = {}): Draw =>
  (a) => {
    prohibitFrame(a);
    a.place(23, 23, 54, 54, pic, o.color ?? INK, o);
    if (o.slash) SLASH(a);
  };

/** The grey "end of" look: thin grey ring, grey content, four black diagonal lines. */
const endOf =
  (inner: Draw): Draw =>
  (a) => {
    a.shape = 'circle-end';
    a.circle(50, 50, 46, WHITE, GREY, 2);
    inner(a);
    for (const d of [-9, -3, 3, 9]) a.line([20 + d, 80 + d, 80 + d, 20 + d], INK, 2.5);
  };

function mandatoryFrame(a: Art): void {
  a.shape ??= 'circle-blue';
  a.circle(50, 50, 47, BLUE, WHITE, 2);
}
const mandatory =
  (pic: Pictogram, o: Opts & { end?: boolean } = {}): Draw =>
  (a) => {
    mandatoryFrame(a);
    a.place(19, 19, 62, 62, pic, WHITE, { ...o, bg: BLUE });
    if (o.end) a.line([18, 82, 82, 18], RED, 7);
  };

function squareFrame(a: Art, fill = BLUE): void {
  a.shape ??= 'square';
  a.rect(4, 4, 92, 92, fill, { stroke: WHITE, sw: 2, r: 7 });
}
const square =
  (pic: Pictogram, o: Opts & { end?: boolean; fill?: string } = {}): Draw =>
  (a) => {
    squareFrame(a, o.fill);
    a.place(15, 15, 70, 70, pic, WHITE, { ...o, bg: o.fill ?? BLUE });
    if (o.end) a.line([12, 88, 88, 12], RED, 7);
  };

function wideFrame(a: Art, fill = BLUE): void {
  a.shape ??= 'wide';
  a.rect(2, 18, 96, 64, fill, { stroke: WHITE, sw: 2, r: 6 });
}
const wide =
  (inner: Draw, o: { end?: boolean; fill?: string } = {}): Draw =>
  (a) => {
    wideFrame(a, o.fill);
    inner(a);
    if (o.end) a.line([8, 78, 92, 22], RED, 6);
  };

function plateFrame(a: Art): void {
  a.shape ??= 'plate';
  a.rect(3, 26, 94, 48, WHITE, { stroke: INK, sw: 3, r: 3 });
}
const plate =
  (inner: Draw): Draw =>
  (a) => {
    plateFrame(a);
    inner(a);
  };
const platePic = (pic: Pictogram, o: Opts = {}): Draw => plate((a) => a.place(10, 30, 80, 40, pic, INK, o));

function serviceFrame(a: Art): void {
  a.shape ??= 'service';
  a.rect(12, 3, 76, 94, BLUE, { stroke: WHITE, sw: 2, r: 5 });
  a.rect(19, 10, 62, 62, WHITE, { r: 2 });
}
const service =
  (pic: Pictogram): Draw =>
  (a) => {
    serviceFrame(a);
    a.place(23, 14, 54, 54, pic, INK);
  };
const serviceText =
  (s: string, size = 26): Draw =>
  (a) => {
    serviceFrame(a);
    a.text(50, 41, s, size, INK, { maxW: 56 });
  };

/** A white "zone" board holding a small sign above the word "ZONA". */
const zone =
  (small: Draw, end = false): Draw =>
  (a) => {
    a.shape = 'zone';
    a.rect(14, 4, 72, 92, WHITE, { stroke: end ? GREY : INK, sw: 2.5, r: 4 });
    const inner = new Art();
    small(inner);
    a.raw(`<svg x="240" y="100" width="520" height="520" viewBox="0 0 1000 1000">${inner.parts.join('')}</svg>`);
    a.text(50, 78, 'ZONA', 16, end ? GREY : INK);
    if (end) for (const d of [-6, 0, 6]) a.line([20 + d, 88 + d, 80 + d, 12 + d], INK, 2);
  };

/** A small sign drawn in grey, for the end-of-zone boards. */
const greyed =
  (d: Draw): Draw =>
  (a) => {
    const inner = new Art();
    d(inner);
    a.raw(`<g opacity="0.45">${inner.parts.join('')}</g>`);
  };

// ------------------------------------------------------------------ helpers

const limit =
  (s: string, color?: string): Pictogram =>
  (a, c) =>
    a.text(50, 50, s, 46, color ?? c, { maxW: 92 });
const twoPics =
  (top: Pictogram, bottom: Pictogram): Pictogram =>
  (a, c, bg) => {
    a.place(14, 0, 72, 50, top, c, { bg });
    a.place(14, 50, 72, 50, bottom, c, { bg });
  };

/** A thick bar between two points, as a polygon. */
function bar(a: Art, x1: number, y1: number, x2: number, y2: number, w: number, fill: string): void {
  const len = Math.hypot(x2 - x1, y2 - y1);
  const nx = (-(y2 - y1) / len) * (w / 2);
  const ny = ((x2 - x1) / len) * (w / 2);
  a.poly([x1 + nx, y1 + ny, x2 + nx, y2 + ny, x2 - nx, y2 - ny, x1 - nx, y1 - ny], fill);
}

/** A St Andrew's cross of the railway crossing; the multi-track one has a second, lower half. */
function railCross(double: boolean): Draw {
  return (a) => {
    const bars: [number, number, number, number][] = double
      ? [
          [20, 4, 80, 64],
          [80, 4, 20, 64],
          [24, 98, 50, 72],
          [50, 72, 76, 98],
        ]
      : [
          [14, 10, 86, 90],
          [86, 10, 14, 90],
        ];
    for (const b of bars) bar(a, ...b, 17, RED);
    for (const [x1, y1, x2, y2] of bars) {
      const dx = (x2 - x1) * 0.05;
      const dy = (y2 - y1) * 0.05;
      bar(a, x1 + dx, y1 + dy, x2 - dx, y2 - dy, 9, WHITE);
    }
  };
}

/** The striped approach boards before a railway crossing. */
function approachBoard(stripes: number, left: boolean): Draw {
  return (a) => {
    a.rect(36, 3, 28, 94, WHITE, { stroke: RED, sw: 2 });
    const ys = [12, 40, 68].slice(3 - stripes);
    for (const y of ys)
      a.poly(left ? [37, y, 63, y + 10, 63, y + 20, 37, y + 10] : [37, y + 10, 63, y, 63, y + 10, 37, y + 20], RED);
  };
}

function chevrons(kind: 'right' | 'left' | 'both'): Draw {
  return (a) => {
    a.rect(2, 26, 96, 48, RED, { r: 3 });
    const right = (x: number) => a.line([x, 34, x + 12, 50, x, 66], WHITE, 7, 'butt');
    const left = (x: number) => a.line([x + 12, 34, x, 50, x + 12, 66], WHITE, 7, 'butt');
    if (kind === 'right') [14, 40, 66].forEach(right);
    else if (kind === 'left') [20, 46, 72].forEach(left);
    else {
      [10, 28].forEach(left);
      [60, 78].forEach(right);
    }
  };
}

const redGrey =
  (pic: Pictogram, left: string, right = INK): Pictogram =>
  (a, _c, bg) => {
    a.place(0, 16, 50, 60, pic === P.truckRear ? P.truckRear : P.carRear, left, { bg });
    a.place(50, 16, 50, 60, P.carRear, right, { bg });
  };

function laneArrows(kinds: string[], lines = true): Pictogram {
  return (a, c) => {
    const n = kinds.length;
    const w = 100 / n;
    kinds.forEach((k, i) => {
      const x = w * i + w / 2;
      if (lines && i > 0) a.line([w * i, 4, w * i, 96], c, 2, 'butt', [8, 6]);
      const s = Math.min(14, w * 0.3);
      if (k === 'up') arrow(a, [x, 96, x, 8], c, s * 0.7);
      if (k === 'down') arrow(a, [x, 8, x, 96], c, s * 0.7);
      if (k === 'left' || k === 'upleft') {
        arrow(a, [x + w * 0.2, 96, x + w * 0.2, 50, x - w * 0.4, 40], c, s * 0.7);
        if (k === 'upleft') arrow(a, [x + w * 0.2, 60, x + w * 0.2, 8], c, s * 0.7);
      }
      if (k === 'right' || k === 'upright') {
        arrow(a, [x - w * 0.2, 96, x - w * 0.2, 50, x + w * 0.4, 40], c, s * 0.7);
        if (k === 'upright') arrow(a, [x - w * 0.2, 60, x - w * 0.2, 8], c, s * 0.7);
      }
      if (k === 'merge') arrow(a, [x, 96, x, 60, x - w * 0.8, 20], c, s * 0.7);
      if (k === 'start') {
        arrow(a, [x, 70, x, 8], c, s * 0.7);
        a.text(x, 86, '+', 22, c);
      }
    });
  };
}

const blueTextBoard =
  (lines: [string, string?][], o: { fill?: string; size?: number } = {}): Draw =>
  (a) => {
    wideFrame(a, o.fill);
    const size = o.size ?? 13;
    const top = 50 - ((lines.length - 1) * size * 1.3) / 2;
    lines.forEach(([l, r], i) => {
      const y = top + i * size * 1.3;
      if (r) {
        a.text(8, y, l, size, WHITE, { anchor: 'start', maxW: 60 });
        a.text(92, y, r, size, WHITE, { anchor: 'end', maxW: 28 });
      } else a.text(50, y, l, size, WHITE, { maxW: 86 });
    });
  };

function pointer(dir: 'right' | 'left', y: number, h: number, name: string, dist: string): Draw {
  return (a) => {
    const pts =
      dir === 'right'
        ? [4, y, 84, y, 97, y + h / 2, 84, y + h, 4, y + h]
        : [96, y, 16, y, 3, y + h / 2, 16, y + h, 96, y + h];
    a.poly(pts, BLUE, WHITE, 1.5);
    const x0 = dir === 'right' ? 8 : 20;
    a.text(x0, y + h / 2, name, h * 0.42, WHITE, { anchor: 'start', maxW: 46 });
    a.text(x0 + 74, y + h / 2, dist, h * 0.32, WHITE, { anchor: 'end', maxW: 18 });
  };
}

const townBoard =
  (name: string, blue: boolean, end: boolean): Draw =>
  (a) => {
    a.rect(2, 24, 96, 52, blue ? BLUE : WHITE, { stroke: blue ? WHITE : INK, sw: 2.5, r: 3 });
    if (blue) a.place(6, 30, 22, 22, P.house, WHITE, { bg: BLUE });
    a.text(blue ? 58 : 50, 50, name, 16, blue ? WHITE : INK, { maxW: blue ? 64 : 80 });
    if (end) a.line([6, 72, 94, 28], RED, 5);
  };

const parking = (cars: [number, number, number][], kerbY: number): Draw =>
  plate((a) => {
    a.line([8, kerbY, 92, kerbY], INK, 3, 'butt');
    a.rect(8, kerbY < 50 ? 30 : kerbY, 84, kerbY < 50 ? kerbY - 30 : 70 - kerbY, '#dfe3ea');
    for (const [x, y, rot] of cars) a.place(x - 12, y - 12, 24, 24, P.carTop, INK, { rot });
  });

const timeWith = (pic: Pictogram | null, s: string): Draw =>
  plate((a) => {
    if (pic) a.place(8, 30, 30, 40, pic, INK);
    a.text(pic ? 66 : 50, 50, s, 15, INK, { maxW: pic ? 56 : 84 });
  });

const daysText = (days: string, time?: string): Draw =>
  plate((a) => {
    if (time) {
      a.text(50, 40, days, 13, INK, { maxW: 84 });
      a.text(50, 61, time, 13, INK, { maxW: 84 });
    } else a.text(50, 50, days, 16, INK, { maxW: 84 });
  });

// ------------------------------------------------------------------ the signs

export const SIGN_ART: Record<string, Draw> = {
  // Warning signs.
  '1.1': warn(P.fence),
  '1.2': warn(P.loco),
  '1.3.1': railCross(false),
  '1.3.2': railCross(true),
  '1.4.1': approachBoard(3, false),
  '1.4.2': approachBoard(3, true),
  '1.4.3': approachBoard(2, false),
  '1.4.4': approachBoard(2, true),
  '1.4.5': approachBoard(1, false),
  '1.4.6': approachBoard(1, true),
  '1.5': warn(P.tram),
  '1.6': warn(P.crossRoads),
  '1.7': warn(P.roundabout),
  '1.8': warn(P.trafficLight),
  '1.9': warn(P.drawbridge),
  '1.10': warn(P.quay),
  '1.11.1': warn(P.bend),
  '1.11.2': warn(P.bend, { flip: true }),
  '1.12.1': warn(P.doubleBend),
  '1.12.2': warn(P.doubleBend, { flip: true }),
  '1.13': warn(P.slope),
  '1.14': warn((a, c, bg) => {
    a.poly([4, 86, 96, 26, 96, 86], c);
    a.text(72, 70, '10%', 17, bg);
  }),
  '1.15': warn(P.slippery),
  '1.16': warn(P.bumpy),
  '1.17': warn(P.gravel),
  '1.18': warn(P.roadside),
  '1.19': warn(P.narrowing),
  '1.20.1': warn(P.narrowRight),
  '1.20.2': warn(P.narrowRight, { flip: true }),
  '1.20.3': warn(P.narrowBoth),
  '1.21': warn(P.twoWay),
  '1.22': warn(P.zebraWalker),
  '1.23': warn(P.children),
  '1.24': warn(P.bicycle),
  '1.25': warn(P.worker),
  '1.26': warn(P.cow),
  '1.27': warn(P.deer),
  '1.28': warn(P.rocks),
  '1.29': warn(P.windsock),
  '1.30': warn(P.plane),
  '1.31': warn(P.tunnel),
  '1.32': warn(P.jam),
  '1.33': warn(P.exclamation),
  '1.34.1': chevrons('right'),
  '1.34.2': chevrons('left'),
  '1.34.3': chevrons('both'),

  // Priority signs.
  '2.1': (a) => {
    a.poly([50, 3, 97, 50, 50, 97, 3, 50], WHITE, INK, 1.5);
    a.poly([50, 17, 83, 50, 50, 83, 17, 50], YELLOW);
  },
  '2.2': (a) => {
    a.poly([50, 3, 97, 50, 50, 97, 3, 50], WHITE, INK, 1.5);
    a.poly([50, 17, 83, 50, 50, 83, 17, 50], YELLOW);
    for (const d of [-6, 0, 6]) a.line([28 + d, 72 + d, 72 + d, 28 + d], INK, 3, 'butt');
  },
  '2.3.1': warn((a, c) => {
    a.rect(40, 2, 20, 96, c);
    a.rect(4, 44, 92, 12, c);
  }),
  '2.3.2': warn((a, c) => {
    a.rect(32, 2, 20, 96, c);
    a.rect(44, 44, 52, 12, c);
  }),
  '2.3.3': warn((a, c) => {
    a.rect(48, 2, 20, 96, c);
    a.rect(4, 44, 52, 12, c);
  }),
  '2.4': (a) => {
    a.poly([5, 13, 95, 13, 50, 92], RED, RED, 8);
    a.poly([21, 21, 79, 21, 50, 72], WHITE);
  },
  '2.5': (a) => {
    const pts: number[] = [];
    for (let i = 0; i < 8; i++) {
      const t = Math.PI / 8 + (i * Math.PI) / 4;
      pts.push(50 + 47 * Math.cos(t), 50 + 47 * Math.sin(t));
    }
    a.poly(pts, RED, WHITE, 3);
    a.text(50, 50, 'STOP', 28, WHITE, { maxW: 74 });
  },
  '2.6': (a) => {
    prohibitFrame(a);
    arrow(a, [62, 80, 62, 20], RED, 9);
    arrow(a, [38, 20, 38, 80], INK, 9);
  },
  '2.7': (a) => {
    squareFrame(a);
    arrow(a, [62, 86, 62, 14], WHITE, 10);
    arrow(a, [38, 14, 38, 86], RED, 10);
  },

  // Prohibitory signs.
  '3.1': (a) => {
    a.circle(50, 50, 47, RED, WHITE, 2);
    a.rect(14, 41, 72, 18, WHITE);
  },
  '3.2': (a) => prohibitFrame(a),
  '3.3': prohibit(twoPics(P.car, P.moto)),
  '3.4': prohibit(P.truck),
  '3.5': prohibit(P.moto),
  '3.6': prohibit(P.tractor),
  '3.7': prohibit(P.carWithTrailer),
  '3.8': prohibit(P.horseCart),
  '3.9': prohibit(P.bicycle),
  '3.10': prohibit(P.person),
  '3.11': prohibit(limit('8t')),
  '3.12': prohibit((a, c) => {
    a.text(50, 34, '6t', 38, c);
    a.rect(14, 66, 72, 6, c);
    a.circle(30, 80, 10, c).circle(70, 80, 10, c);
  }),
  '3.13': prohibit((a, c) => {
    a.poly([36, 2, 64, 2, 50, 16], c).poly([36, 98, 64, 98, 50, 84], c);
    a.text(50, 50, '3.5 m', 26, c, { maxW: 94 });
  }),
  '3.14': prohibit((a, c) => {
    a.poly([2, 36, 2, 64, 16, 50], c).poly([98, 36, 98, 64, 84, 50], c);
    a.text(50, 50, '2.5 m', 22, c, { maxW: 66 });
  }),
  '3.15': prohibit((a, c, bg) => {
    a.place(14, 0, 72, 56, P.truck, c, { bg });
    a.text(50, 76, '10 m', 26, c);
  }),
  '3.16': prohibit((a, c, bg) => {
    a.place(22, 0, 56, 50, P.truckRear, c, { bg });
    a.text(50, 70, '70 m', 24, c);
    arrow(a, [36, 92, 4, 92], c, 4);
    arrow(a, [64, 92, 96, 92], c, 4);
  }),
  '3.17.1': prohibit(limit('BOJXONA')),
  '3.17.2': (a) => {
    prohibitFrame(a);
    a.rect(8, 42, 84, 16, RED);
  },
  '3.17.3': prohibit(limit('NAZORAT')),
  '3.18.1': prohibit(P.turnArrow, { slash: true }),
  '3.18.2': prohibit(P.turnArrow, { slash: true, flip: true }),
  '3.19': prohibit(P.uTurn, { slash: true }),
  '3.20': prohibit(redGrey(P.carRear, RED)),
  '3.21': endOf((a) => a.place(22, 22, 56, 56, redGrey(P.carRear, GREY, GREY), GREY)),
  '3.22': prohibit(redGrey(P.truckRear, RED)),
  '3.23': endOf((a) => a.place(22, 22, 56, 56, redGrey(P.truckRear, GREY, GREY), GREY)),
  '3.24': prohibit(limit('40')),
  '3.25': endOf((a) => a.place(22, 22, 56, 56, limit('40', GREY), GREY)),
  '3.26': prohibit(P.horn, { slash: true }),
  '3.27': (a) => {
    prohibitFrame(a, RED, BLUE);
    a.line([22, 22, 78, 78], RED, 9, 'butt').line([22, 78, 78, 22], RED, 9, 'butt');
  },
  '3.28': (a) => {
    prohibitFrame(a, RED, BLUE);
    a.line([22, 22, 78, 78], RED, 9, 'butt');
  },
  '3.29': (a) => {
    prohibitFrame(a, RED, BLUE);
    a.line([22, 22, 78, 78], RED, 9, 'butt');
    a.text(34, 62, 'I', 22, WHITE);
  },
  '3.30': (a) => {
    prohibitFrame(a, RED, BLUE);
    a.line([22, 22, 78, 78], RED, 9, 'butt');
    a.text(33, 63, 'II', 22, WHITE);
  },
  '3.31': endOf(() => undefined),
  '3.32': prohibit(P.dangerousTruck),

  // Mandatory signs.
  '4.1.1': mandatory(P.straightArrow),
  '4.1.2': mandatory(P.turnArrow),
  '4.1.3': mandatory(P.turnArrow, { flip: true }),
  '4.1.4': mandatory(P.straightOrRight),
  '4.1.5': mandatory(P.straightOrRight, { flip: true }),
  '4.1.6': mandatory(P.rightOrLeft),
  '4.2.1': mandatory(P.passRight),
  '4.2.2': mandatory(P.passRight, { flip: true }),
  '4.2.3': mandatory(P.passBoth),
  '4.3': mandatory(P.roundabout),
  '4.4.1': mandatory(P.bicycle),
  '4.4.2': mandatory(P.bicycle, { end: true }),
  '4.5.1': mandatory(P.person),
  '4.5.2': mandatory(P.personAndBike),
  '4.5.3': mandatory(P.personAndBike, { end: true }),
  '4.5.4': square(P.bikeAndPerson),
  '4.5.5': square(P.bikeAndPerson, { flip: true }),
  '4.5.6': square(P.bikeAndPerson, { end: true }),
  '4.5.7': square(P.bikeAndPerson, { flip: true, end: true }),
  '4.6': mandatory(limit('30')),
  '4.7': mandatory(limit('30'), { end: true }),
  '4.8.1': mandatory(P.goodsArrow('up')),
  '4.8.2': mandatory(P.goodsArrow('right')),
  '4.8.3': mandatory(P.goodsArrow('left')),
  'Qor zanjirlaridan foydalanish majburiy': mandatory(P.chainTyre),

  // Information signs.
  '5.1': square(P.motorway, { fill: GREEN }),
  '5.2': square(P.motorway, { fill: GREEN, end: true }),
  '5.3': square(P.car),
  '5.4': square(P.car, { end: true }),
  '5.5': square(P.straightArrow),
  '5.6': square(P.straightArrow, { end: true }),
  '5.7.1': wide((a) => arrow(a, [12, 50, 88, 50], WHITE, 14)),
  '5.7.2': wide((a) => arrow(a, [88, 50, 12, 50], WHITE, 14)),
  '5.8.1': square(laneArrows(['upleft', 'up', 'upright'])),
  '5.8.2': square((a, c) => arrow(a, [40, 96, 40, 50, 44, 42, 54, 38, 92, 38], c, 12)),
  '5.8.3': square(laneArrows(['up', 'up', 'start'])),
  '5.8.4': square((a, c) => {
    laneArrows(['up', 'up'], true)(a, c, BLUE);
    a.line([98, 96, 98, 60, 130, 40], c, 3);
    a.text(84, 20, '+', 20, c);
  }),
  '5.8.5': square(laneArrows(['up', 'up', 'merge'])),
  '5.8.6': square(laneArrows(['up', 'merge'])),
  '5.8.7': square(laneArrows(['down', 'up', 'up'])),
  '5.8.8': square(laneArrows(['down', 'down', 'up', 'up'])),
  '5.9': square((a, c, bg) => {
    a.line([40, 2, 40, 98], c, 3);
    arrow(a, [20, 96, 20, 10], c, 8);
    a.place(46, 20, 52, 60, P.busFront, c, { bg });
  }),
  '5.10.1': wide((a) => {
    arrow(a, [20, 76, 20, 24], WHITE, 7);
    arrow(a, [40, 24, 40, 76], WHITE, 7);
    a.line([54, 20, 54, 80], WHITE, 2.5);
    a.place(60, 26, 36, 48, P.busFront, WHITE, { bg: BLUE });
  }),
  '5.10.2': wide((a) => {
    a.line([4, 40, 96, 40], WHITE, 2);
    arrow(a, [30, 78, 30, 56, 36, 50, 90, 50], WHITE, 7);
    a.place(60, 20, 20, 18, P.busFront, WHITE, { bg: BLUE });
  }),
  '5.10.3': wide((a) => {
    a.line([4, 40, 96, 40], WHITE, 2);
    arrow(a, [70, 78, 70, 56, 64, 50, 10, 50], WHITE, 7);
    a.place(20, 20, 20, 18, P.busFront, WHITE, { bg: BLUE });
  }),
  '5.10.4': square(
    (a, c, bg) => {
      a.line([40, 2, 40, 98], c, 3);
      a.place(46, 20, 52, 60, P.busFront, c, { bg });
    },
    { end: true },
  ),
  '5.11': square((a, c) => {
    arrow(a, [30, 96, 30, 6], c, 10);
    arrow(a, [70, 6, 70, 96], c, 10);
    a.line([50, 4, 50, 96], c, 3, 'butt', [10, 8]);
  }),
  '5.12': square(
    (a, c) => {
      arrow(a, [30, 96, 30, 6], c, 10);
      arrow(a, [70, 6, 70, 96], c, 10);
      a.line([50, 4, 50, 96], c, 3, 'butt', [10, 8]);
    },
    { end: true },
  ),
  '5.13': wide((a) => {
    a.line([60, 24, 60, 76], WHITE, 2, 'butt', [6, 4]);
    arrow(a, [50, 74, 50, 32], WHITE, 5);
    arrow(a, [70, 26, 70, 74], WHITE, 5);
    arrow(a, [8, 50, 34, 50], WHITE, 7);
  }),
  '5.14': square((a, c) => {
    a.rect(0, 0, 100, 100, c, { r: 4 });
    a.place(14, 10, 72, 80, P.busFront, BLUE, { bg: c });
  }),
  '5.15': square((a, c) => {
    a.rect(0, 0, 100, 100, c, { r: 4 });
    a.place(14, 10, 72, 80, P.tramFront, BLUE, { bg: c });
  }),
  '5.16': square(limit('TAXI', WHITE)),
  '5.17': square((a, c) => a.text(50, 52, 'P', 88, c)),
  '5.18.1': square((a, c) => {
    a.poly([50, 2, 98, 96, 2, 96], c);
    a.place(30, 36, 40, 56, P.zebraWalker, INK);
  }),
  '5.18.2': square((a, c) => {
    a.poly([50, 2, 98, 96, 2, 96], c);
    a.place(30, 36, 40, 56, P.zebraWalker, INK, { flip: true });
  }),
  '5.19.1': square(P.stairsDown),
  '5.19.2': square(P.stairsDown, { flip: true }),
  '5.19.3': square(P.stairsUp),
  '5.19.4': square(P.stairsUp, { flip: true }),
  '5.20': square(limit('60', WHITE)),
  '5.21': square(P.livingZone),
  '5.22': square(P.livingZone, { end: true }),
  '5.23.1': square((a, c) => {
    a.rect(42, 26, 16, 72, c);
    a.rect(18, 12, 64, 16, RED);
  }),
  '5.23.2': square((a, c) => {
    a.rect(26, 40, 16, 58, c);
    a.rect(26, 40, 52, 16, c);
    a.rect(78, 30, 14, 36, RED);
  }),
  '5.23.3': square(
    (a, c) => {
      a.rect(26, 40, 16, 58, c);
      a.rect(26, 40, 52, 16, c);
      a.rect(78, 30, 14, 36, RED);
    },
    { flip: true },
  ),
  '5.24.1': wide((a) => {
    a.line([50, 78, 50, 34], WHITE, 5, 'butt');
    arrow(a, [50, 36, 50, 22], WHITE, 5);
    arrow(a, [50, 56, 18, 56], WHITE, 5);
    arrow(a, [50, 56, 82, 56], WHITE, 5);
    a.text(30, 40, 'Chirchiq', 8, WHITE, { maxW: 30 });
    a.text(74, 40, 'Olmaliq', 8, WHITE, { maxW: 30 });
    a.text(74, 70, 'Toshkent', 8, WHITE, { maxW: 30 });
  }),
  '5.24.2': wide((a) => {
    arrow(a, [30, 76, 30, 48, 36, 40, 80, 40], WHITE, 7);
    a.text(58, 64, 'Angren', 12, WHITE, { maxW: 40 });
  }),
  '5.24.3': wide((a) => {
    a.line([50, 78, 50, 50, 22, 50, 22, 30, 70, 30, 70, 24], WHITE, 4, 'butt');
    arrow(a, [70, 34, 70, 22], WHITE, 4);
    a.place(
      62,
      42,
      24,
      24,
      (b) => {
        b.circle(50, 50, 46, RED);
        b.rect(16, 40, 68, 20, WHITE);
      },
      WHITE,
    );
  }),
  '5.25.1': pointer('right', 34, 32, 'Samarqand', '12 km'),
  '5.25.2': (a) => {
    pointer('right', 16, 30, 'Buxoro', '48 km')(a);
    pointer('left', 54, 30, 'Qarshi', '9 km')(a);
  },
  '5.26': townBoard('TOSHKENT', false, false),
  '5.27': townBoard('TOSHKENT', false, true),
  '5.28': townBoard('Guliston', true, false),
  '5.29': townBoard('Guliston', true, true),
  '5.30': blueTextBoard([['Chirchiq daryosi']], { size: 14 }),
  '5.31': blueTextBoard(
    [
      ['Buxoro', '90'],
      ['Navoiy', '180'],
      ['Xiva', '460'],
    ],
    { size: 11 },
  ),
  '5.32': (a) => {
    a.rect(30, 8, 40, 84, WHITE, { stroke: INK, sw: 2.5, r: 3 });
    a.text(50, 36, '124', 16, INK);
    a.line([36, 50, 64, 50], INK, 2);
    a.text(50, 66, '37', 16, INK);
  },
  '5.33.1': (a) => {
    a.rect(14, 30, 72, 40, BLUE, { stroke: WHITE, sw: 2, r: 4 });
    a.rect(19, 35, 62, 30, 'none', { stroke: WHITE, sw: 2, r: 3 });
    a.text(50, 50, 'M39', 20, WHITE);
  },
  '5.33.2': wide((a) => {
    a.rect(10, 32, 44, 36, BLUE, { stroke: WHITE, sw: 2, r: 3 });
    a.text(32, 50, 'A373', 14, WHITE, { maxW: 38 });
    arrow(a, [60, 50, 92, 50], WHITE, 8);
  }),
  '5.34.1': square((a, c, bg) => {
    arrow(a, [24, 96, 24, 4], c, 10);
    a.place(40, 26, 58, 48, P.truck, c, { bg });
  }),
  '5.34.2': square((a, c, bg) => {
    arrow(a, [14, 96, 14, 40, 18, 30, 28, 26, 94, 26], c, 10);
    a.place(32, 44, 60, 48, P.truck, c, { bg });
  }),
  '5.34.3': square((a, c, bg) => {
    arrow(a, [86, 96, 86, 40, 82, 30, 72, 26, 6, 26], c, 10);
    a.place(8, 44, 60, 48, P.truck, c, { bg });
  }),
  '5.35': wide((a) => {
    a.line([50, 78, 50, 62, 22, 62, 22, 36, 50, 36], WHITE, 5, 'butt');
    arrow(a, [50, 36, 50, 22], WHITE, 5);
    a.line([50, 62, 50, 56], WHITE, 5, 'butt');
    a.rect(42, 42, 16, 12, WHITE);
    a.line([44, 44, 56, 52], RED, 3).line([44, 52, 56, 44], RED, 3);
  }),
  '5.36.1': wide((a) => {
    a.text(30, 50, 'AYLANMA', 10, WHITE, { maxW: 40 });
    arrow(a, [58, 70, 58, 50, 64, 42, 92, 42], WHITE, 8);
  }),
  '5.36.2': wide((a) => {
    a.text(70, 50, 'AYLANMA', 10, WHITE, { maxW: 40 });
    arrow(a, [42, 70, 42, 50, 36, 42, 8, 42], WHITE, 8);
  }),
  '5.36.3': wide((a) => {
    a.text(34, 50, 'AYLANMA', 10, WHITE, { maxW: 44 });
    arrow(a, [78, 78, 78, 22], WHITE, 8);
  }),
  '5.37.1': wide((a) => {
    a.line([50, 22, 50, 78], WHITE, 3);
    arrow(a, [30, 78, 30, 58, 70, 42, 70, 24], WHITE, 7);
  }),
  '5.37.2': wide((a) => {
    a.line([50, 22, 50, 78], WHITE, 3);
    arrow(a, [70, 78, 70, 58, 30, 42, 30, 24], WHITE, 7);
  }),
  '5.38': square((a, c, bg) => {
    a.line([30, 2, 30, 98], c, 4);
    a.path('M30 20 Q30 30 52 34 L52 66 Q30 70 30 80', 'none', c, 4);
    a.place(32, 36, 18, 28, P.carTop, c, { bg });
    a.text(76, 50, 'SOS', 16, c, { maxW: 40 });
  }),
  '5.39': square((a, c) => {
    a.text(50, 36, 'STOP', 26, c, { maxW: 90 });
    a.rect(4, 70, 92, 12, c);
  }),
  '5.40': square(P.uTurn, { flip: true }),
  '5.41': wide((a) => {
    a.place(6, 22, 40, 56, P.uTurn, WHITE, { flip: true, bg: BLUE });
    arrow(a, [70, 50, 52, 50], WHITE, 4);
    arrow(a, [70, 50, 92, 50], WHITE, 4);
    a.text(72, 66, '150 m', 9, WHITE);
  }),
  '5.42': zone((a) => {
    prohibitFrame(a);
    a.text(50, 50, '40', 42, INK);
  }),
  '5.43': zone(
    greyed((a) => {
      prohibitFrame(a);
      a.text(50, 50, '40', 42, INK);
    }),
    true,
  ),
  '5.44': zone((a) => {
    mandatoryFrame(a);
    a.place(19, 19, 62, 62, P.person, WHITE);
  }),
  '5.45': zone(
    greyed((a) => {
      mandatoryFrame(a);
      a.place(19, 19, 62, 62, P.person, WHITE);
    }),
    true,
  ),
  '5.46': zone((a) => {
    prohibitFrame(a, RED, BLUE);
    a.line([22, 22, 78, 78], RED, 9, 'butt');
  }),
  '5.47': zone(
    greyed((a) => {
      prohibitFrame(a, RED, BLUE);
      a.line([22, 22, 78, 78], RED, 9, 'butt');
    }),
    true,
  ),
  '5.48': zone((a) => {
    squareFrame(a);
    a.text(50, 52, 'P', 80, WHITE);
  }),
  '5.49': zone(
    greyed((a) => {
      squareFrame(a);
      a.text(50, 52, 'P', 80, WHITE);
    }),
    true,
  ),
  '5.50': zone((a) => {
    prohibitFrame(a);
    a.place(23, 23, 54, 54, P.truck, INK);
  }),
  '5.51': zone(
    greyed((a) => {
      prohibitFrame(a);
      a.place(23, 23, 54, 54, P.truck, INK);
    }),
    true,
  ),
  '5.52': square(P.tunnel),
  '5.53': square(P.tunnel, { end: true }),
  '5.54': square((a, c) => {
    a.poly([50, 2, 98, 96, 2, 96], c);
    a.place(28, 44, 44, 44, P.bicycle, INK);
  }),
  '5.55': square(laneArrows(['up', 'up', 'merge'], false)),
  "Sun'iy notekislik": square((a, c) => {
    a.poly([50, 2, 98, 96, 2, 96], c);
    a.path('M20 84 L36 84 Q50 54 64 84 L80 84 L80 90 L20 90 Z', INK);
  }),

  // Service signs.
  '6.1': service((a) => {
    a.rect(38, 8, 24, 84, RED);
    a.rect(8, 38, 84, 24, RED);
  }),
  '6.2': service(P.hospital),
  '6.3': service(P.fuel),
  '6.4': service(P.wrench),
  '6.5': service(P.carWash),
  '6.6': service(P.phone),
  '6.7': service(P.food),
  '6.8': service(P.tap),
  '6.9': service(P.bed),
  '6.10': service(P.tent),
  '6.11': service(P.restPlace),
  '6.12': serviceText('YPX'),
  '6.13': serviceText('MILITSIYA', 12),
  '6.14': service((a, c, bg) => {
    a.place(0, 0, 100, 62, P.truck, c, { bg });
    a.text(50, 84, 'TIR', 26, c);
  }),
  '6.15': service(P.radio),
  '6.16': serviceText('WC', 30),
  '6.17': service(P.swimmer),

  // Additional plates.
  '7.1.1': plate((a) => a.text(50, 50, '150 m', 22, INK)),
  '7.1.2': plate((a) => {
    a.line([14, 60, 42, 60], INK, 3, 'butt');
    arrow(a, [28, 60, 28, 34], INK, 4);
    a.text(68, 50, '250 m', 14, INK, { maxW: 44 });
  }),
  '7.1.3': plate((a) => {
    arrow(a, [8, 50, 36, 50], INK, 5);
    a.text(66, 50, '100 m', 14, INK, { maxW: 46 });
  }),
  '7.1.4': plate((a) => {
    arrow(a, [92, 50, 64, 50], INK, 5);
    a.text(34, 50, '100 m', 14, INK, { maxW: 46 });
  }),
  '7.2.1': plate((a) => {
    arrow(a, [18, 50, 18, 30], INK, 4);
    arrow(a, [18, 50, 18, 70], INK, 4);
    a.text(60, 50, '100 m', 16, INK, { maxW: 56 });
  }),
  '7.2.2': plate((a) => {
    arrow(a, [18, 70, 18, 30], INK, 4);
    a.text(60, 50, '20 m', 16, INK, { maxW: 56 });
  }),
  '7.2.3': plate((a) => arrow(a, [50, 30, 50, 70], INK, 6)),
  '7.2.4': plate((a) => {
    arrow(a, [50, 50, 50, 30], INK, 6);
    arrow(a, [50, 50, 50, 70], INK, 6);
  }),
  '7.2.5': plate((a) => {
    arrow(a, [50, 40, 12, 40], INK, 4);
    arrow(a, [50, 40, 88, 40], INK, 4);
    a.text(50, 60, '15 m', 14, INK);
  }),
  '7.2.6': plate((a) => {
    arrow(a, [30, 50, 8, 50], INK, 4);
    arrow(a, [70, 50, 92, 50], INK, 4);
    a.text(50, 50, '20 m', 13, INK);
  }),
  '7.3.1': plate((a) => {
    arrow(a, [50, 50, 10, 50], INK, 6);
    arrow(a, [50, 50, 90, 50], INK, 6);
  }),
  '7.3.2': plate((a) => arrow(a, [14, 50, 86, 50], INK, 7)),
  '7.3.3': plate((a) => arrow(a, [86, 50, 14, 50], INK, 7)),
  '7.4.1': platePic(P.truck),
  '7.4.2': platePic(P.carWithTrailer),
  '7.4.3': platePic(P.car),
  '7.4.4': platePic(P.bus),
  '7.4.5': platePic(P.tractor),
  '7.4.6': platePic(P.moto),
  '7.4.7': platePic(P.bicycle),
  '7.5.1': platePic(P.calendar),
  '7.5.2': platePic(P.hammers),
  '7.5.3': daysText('Du, Ch, Ju'),
  '7.5.4': daysText('8:00–17:30'),
  '7.5.5': timeWith(P.calendar, '10:00–18:00'),
  '7.5.6': timeWith(P.hammers, '8:00–19:00'),
  '7.5.7': daysText('Du, Se, Ch', '9:00–18:00'),
  '7.6.1': parking([[50, 60, 90]], 46),
  '7.6.2': parking([[50, 40, 90]], 54),
  '7.6.3': parking(
    [
      [30, 60, 45],
      [50, 60, 45],
      [70, 60, 45],
    ],
    44,
  ),
  '7.6.4': parking([[50, 50, 90]], 50),
  '7.6.5': parking(
    [
      [30, 60, 90],
      [70, 60, 90],
    ],
    46,
  ),
  '7.6.6': parking(
    [
      [30, 40, 90],
      [70, 40, 90],
    ],
    54,
  ),
  '7.6.7': parking(
    [
      [30, 40, 45],
      [50, 40, 45],
      [70, 40, 45],
    ],
    56,
  ),
  '7.6.8': parking(
    [
      [30, 40, 0],
      [50, 40, 0],
      [70, 40, 0],
    ],
    56,
  ),
  '7.6.9': parking(
    [
      [30, 60, 0],
      [50, 60, 0],
      [70, 60, 0],
    ],
    44,
  ),
  '7.7': plate((a) => {
    a.rect(10, 32, 30, 36, BLUE, { r: 3 });
    a.text(25, 51, 'P', 28, WHITE);
    a.place(50, 30, 40, 40, P.engineOff, INK);
  }),
  '7.8': plate((a) => a.text(50, 50, '$', 36, INK)),
  '7.9': plate((a) => {
    a.place(10, 30, 40, 40, P.clock, INK);
    a.text(70, 50, '2 soat', 12, INK, { maxW: 38 });
  }),
  '7.10': platePic(P.carOnLift),
  '7.11': plate((a) => a.text(50, 50, '7 t', 28, INK)),
  '7.12': platePic(P.roadside),
  '7.13': plate((a) => {
    a.line([50, 70, 50, 52, 84, 34], INK, 6, 'butt');
    a.line([50, 52, 50, 30], INK, 2.5, 'butt').line([50, 52, 16, 52], INK, 2.5, 'butt');
  }),
  '7.14': plate((a) => {
    a.line([30, 30, 30, 70], INK, 2, 'butt', [5, 4]).line([70, 30, 70, 70], INK, 2, 'butt', [5, 4]);
    arrow(a, [50, 68, 50, 32], INK, 5);
  }),
  '7.15': platePic(P.blindPerson),
  '7.16': platePic(P.rain),
  '7.17': platePic(P.wheelchair),
  '7.18': plate((a) => {
    a.text(36, 50, 'TASHQARI', 11, INK, { maxW: 52 });
    a.place(66, 30, 28, 40, P.wheelchair, INK);
  }),
  '7.19': platePic(P.goodsClass),
  '7.20': platePic(P.bogie),
  '7.21.1': platePic(P.busFront),
  '7.21.2': platePic(P.trolleybusFront),
  '7.21.3': platePic(P.tramFront),
  "To'siq": (a) => {
    a.rect(4, 30, 92, 40, WHITE, { stroke: INK, sw: 2 });
    for (const x of [4, 28, 52, 76]) a.poly([x, 70, x + 12, 30, x + 24, 30, x + 12, 70], RED);
    a.rect(4, 30, 92, 40, 'none', { stroke: INK, sw: 2 });
  },
  'Foto va video qayd etish': plate((a) => a.place(10, 28, 80, 44, P.camera, INK)),
};

/** The key of a sign in the drawing table. */
export const artKey = (s: Sign): string => s.number || s.name;

/** The sign's drawing as an SVG document of the given pixel size. */
export function signSvg(s: Sign, size = 1000): string {
  const draw = SIGN_ART[artKey(s)];
  if (!draw) throw new Error(`no drawing for the sign "${s.raw}"`);
  const a = new Art();
  draw(a);
  return a.svg(size, size);
}

/** The shape of the sign's plate: its frame's name, or the sign's own key for a shape of its own. */
export function signShape(s: Sign): string {
  const a = new Art();
  SIGN_ART[artKey(s)](a);
  return a.shape ?? `own:${artKey(s)}`;
}

/** Texts the drawing shows, as the learner reads them. */
export function signTexts(s: Sign): string[] {
  return [...signElements(s).matchAll(/<text[^>]*>([^<]*)<\/text>/g)].map((m) => m[1]);
}

/** The sign's drawing as elements of a 1000 x 1000 box, to nest in another drawing. */
export function signElements(s: Sign): string {
  const a = new Art();
  SIGN_ART[artKey(s)](a);
  return a.parts.join('');
}
