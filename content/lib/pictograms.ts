// Simplified pictograms of the road signs, each in a 100 x 100 box.
import { ORANGE, RED, YELLOW, GREEN, arrow, type Pictogram } from './art';

export const car: Pictogram = (a, c, bg) => {
  a.path('M4 66 L4 50 Q6 44 16 42 L28 28 Q31 25 38 25 L64 25 Q70 25 74 30 L84 42 Q96 44 96 52 L96 66 Z', c);
  a.poly([33, 31, 47, 31, 47, 41, 23, 41], bg).poly([51, 31, 64, 31, 73, 41, 51, 41], bg);
  a.circle(24, 67, 10, c, bg, 3).circle(76, 67, 10, c, bg, 3);
};

export const carRear: Pictogram = (a, c, bg) => {
  a.path('M14 44 L24 20 Q26 16 32 16 L68 16 Q74 16 76 20 L86 44 Z', c);
  a.poly([28, 40, 34, 23, 66, 23, 72, 40], bg);
  a.rect(8, 42, 84, 30, c, { r: 6 }).rect(12, 70, 18, 16, c, { r: 3 }).rect(70, 70, 18, 16, c, { r: 3 });
  a.rect(14, 50, 14, 8, bg, { r: 2 }).rect(72, 50, 14, 8, bg, { r: 2 });
};

export const carTop: Pictogram = (a, c, bg) => {
  a.rect(30, 4, 40, 92, c, { r: 10 });
  a.poly([34, 30, 66, 30, 62, 42, 38, 42], bg).poly([36, 74, 64, 74, 62, 82, 38, 82], bg);
};

export const truck: Pictogram = (a, c, bg) => {
  a.rect(4, 20, 62, 44, c, { r: 2 });
  a.path('M68 32 L84 32 L96 48 L96 66 L68 66 Z', c);
  a.poly([72, 36, 82, 36, 90, 48, 72, 48], bg);
  a.rect(4, 62, 92, 5, c);
  for (const x of [20, 42, 82]) a.circle(x, 70, 9, c, bg, 3);
};

export const truckRear: Pictogram = (a, c, bg) => {
  a.rect(6, 8, 88, 62, c, { r: 3 });
  a.line([50, 14, 50, 64], bg, 2);
  a.rect(6, 68, 88, 6, c).rect(10, 72, 22, 16, c, { r: 3 }).rect(68, 72, 22, 16, c, { r: 3 });
};

export const bus: Pictogram = (a, c, bg) => {
  a.rect(3, 24, 94, 44, c, { r: 6 });
  for (const x of [9, 27, 45, 63]) a.rect(x, 30, 15, 14, bg, { r: 1 });
  a.rect(82, 30, 10, 22, bg, { r: 1 });
  a.circle(22, 70, 9, c, bg, 3).circle(76, 70, 9, c, bg, 3);
};

export const busFront: Pictogram = (a, c, bg) => {
  a.rect(18, 10, 64, 76, c, { r: 8 });
  a.rect(24, 18, 52, 30, bg, { r: 3 });
  a.circle(30, 66, 5, bg).circle(70, 66, 5, bg);
  a.rect(22, 84, 12, 10, c).rect(66, 84, 12, 10, c);
};

export const trolleybusFront: Pictogram = (a, c, bg) => {
  a.place(0, 14, 100, 86, busFront, c, { bg });
  a.line([36, 24, 24, 2], c, 3).line([64, 24, 52, 2], c, 3);
};

export const tramFront: Pictogram = (a, c, bg) => {
  a.place(0, 18, 100, 82, busFront, c, { bg });
  a.line([38, 28, 50, 12, 62, 28], c, 3).line([36, 10, 64, 10], c, 3);
  a.rect(30, 26, 40, 4, c);
};

export const moto: Pictogram = (a, c) => {
  a.circle(20, 66, 13, 'none', c, 6).circle(80, 66, 13, 'none', c, 6);
  a.line([20, 66, 42, 46, 66, 46, 80, 66], c, 6);
  a.path('M36 40 L62 36 L72 46 L40 50 Z', c);
  a.line([70, 44, 76, 28, 88, 26], c, 5);
  a.path('M24 36 L42 34 L42 40 L24 42 Z', c);
};

export const bicycle: Pictogram = (a, c) => {
  a.circle(22, 64, 16, 'none', c, 5).circle(78, 64, 16, 'none', c, 5);
  a.line([22, 64, 40, 38, 70, 38, 78, 64], c, 5).line([40, 38, 50, 64, 22, 64], c, 5).line([50, 64, 70, 38], c, 5);
  a.line([33, 30, 47, 30], c, 6).line([40, 38, 40, 30], c, 5).line([70, 38, 66, 26, 75, 24], c, 5);
};

export const tractor: Pictogram = (a, c, bg) => {
  a.circle(30, 62, 24, c).circle(30, 62, 9, bg);
  a.circle(82, 72, 13, c).circle(82, 72, 5, bg);
  a.rect(46, 42, 48, 20, c, { r: 2 });
  a.rect(16, 12, 30, 30, 'none', { stroke: c, sw: 6 });
  a.rect(62, 24, 6, 18, c);
};

export const carWithTrailer: Pictogram = (a, c, bg) => {
  a.place(36, 18, 64, 64, car, c, { bg });
  a.rect(2, 40, 28, 20, c, { r: 2 });
  a.circle(16, 62, 7, c, bg, 2);
  a.line([30, 56, 40, 56], c, 4);
};

export const person: Pictogram = (a, c) => {
  a.circle(54, 11, 9, c);
  a.line([52, 25, 46, 53], c, 13);
  a.line([47, 53, 36, 73, 27, 93], c, 10).line([47, 53, 61, 71, 65, 93], c, 10);
  a.line([51, 30, 39, 45, 35, 58], c, 8).line([51, 30, 62, 43, 72, 49], c, 8);
};

export const child: Pictogram = (a, c) => {
  a.circle(50, 22, 10, c);
  a.line([50, 36, 48, 62], c, 14);
  a.line([48, 62, 40, 92], c, 10).line([48, 62, 58, 92], c, 10);
  a.line([50, 40, 36, 58], c, 8).line([50, 40, 64, 56], c, 8);
};

export const children: Pictogram = (a, c) => {
  a.place(-6, 0, 70, 100, person, c);
  a.place(46, 30, 56, 70, child, c);
};

export const zebraWalker: Pictogram = (a, c) => {
  a.place(8, 0, 84, 80, person, c);
  for (const x of [4, 28, 52, 76]) a.rect(x, 86, 18, 10, c);
};

export const worker: Pictogram = (a, c) => {
  a.circle(34, 14, 9, c);
  a.line([36, 26, 48, 50], c, 12).line([48, 50, 38, 74, 30, 92], c, 9).line([48, 50, 62, 70, 60, 92], c, 9);
  a.line([38, 32, 56, 42, 66, 60], c, 7).line([60, 30, 80, 80], c, 4);
  a.poly([66, 92, 80, 70, 98, 92], c);
};

export const cow: Pictogram = (a, c) => {
  a.path(
    'M12 36 L72 36 L78 28 L92 30 L97 42 L88 48 L80 46 L78 58 L74 58 L74 78 L67 78 L67 58 L30 58 L30 78 L23 78 L23 58 L15 56 L9 42 Z',
    c,
  );
  a.line([79, 29, 74, 18], c, 3).line([90, 30, 96, 20], c, 3).line([12, 38, 5, 62], c, 3);
};

export const deer: Pictogram = (a, c) => {
  a.path(
    'M10 60 L28 44 L62 42 L72 30 L78 20 L88 24 L84 36 L80 48 L76 58 L88 78 L81 82 L68 62 L40 60 L22 80 L15 76 L26 60 Z',
    c,
  );
  a.line([79, 21, 70, 6], c, 3).line([75, 14, 66, 12], c, 3).line([85, 22, 93, 7], c, 3).line([89, 14, 97, 13], c, 3);
};

export const horseCart: Pictogram = (a, c) => {
  a.path('M48 34 L76 34 L82 20 L92 22 L97 30 L88 32 L86 44 L84 66 L79 66 L78 48 L58 48 L56 66 L51 66 L50 48 Z', c);
  a.rect(3, 38, 36, 12, c);
  a.circle(21, 60, 12, 'none', c, 5);
  a.line([38, 44, 52, 40], c, 4);
};

export const plane: Pictogram = (a, c) => {
  a.path(
    'M4 50 Q4 44 14 44 L42 44 L24 8 L36 8 L62 44 L86 44 L94 28 L99 28 L96 50 L99 72 L94 72 L86 56 L62 56 L36 92 L24 92 L42 56 L14 56 Q4 56 4 50 Z',
    c,
  );
};

export const loco: Pictogram = (a, c, bg) => {
  a.rect(22, 36, 50, 30, c, { r: 4 });
  a.rect(66, 18, 28, 48, c);
  a.rect(72, 24, 16, 14, bg);
  a.rect(30, 18, 12, 18, c);
  a.circle(36, 8, 7, c).circle(50, 6, 5, c);
  a.poly([22, 66, 6, 80, 22, 80], c);
  for (const x of [36, 56, 80]) a.circle(x, 76, 9, c, bg, 3);
};

export const tram: Pictogram = (a, c, bg) => {
  a.rect(6, 30, 88, 42, c, { r: 5 });
  for (const x of [12, 32, 52, 72]) a.rect(x, 36, 14, 14, bg, { r: 1 });
  a.line([40, 30, 50, 14, 60, 30], c, 3).line([34, 12, 66, 12], c, 3);
  a.rect(16, 72, 18, 8, c).rect(66, 72, 18, 8, c);
  a.rect(4, 82, 92, 4, c);
};

export const fence: Pictogram = (a, c) => {
  a.rect(10, 14, 10, 82, c).rect(80, 14, 10, 82, c);
  a.rect(4, 28, 92, 14, c).rect(4, 56, 92, 14, c);
};

export const crossRoads: Pictogram = (a, c) => {
  a.rect(41, 2, 18, 96, c).rect(2, 41, 96, 18, c);
};

/** Three arrows round a circle, as on a roundabout. */
export const roundabout: Pictogram = (a, c) => {
  for (let i = 0; i < 3; i++) {
    const pts: number[] = [];
    for (let d = 0; d <= 78; d += 6) {
      const t = ((i * 120 + d - 90) * Math.PI) / 180;
      pts.push(50 + 34 * Math.cos(t), 52 + 34 * Math.sin(t));
    }
    arrow(a, pts, c, 10);
  }
};

export const trafficLight: Pictogram = (a) => {
  a.rect(32, 2, 36, 96, '#1b1f2a', { r: 9 });
  a.circle(50, 20, 11, RED).circle(50, 50, 11, YELLOW).circle(50, 80, 11, GREEN);
};

export const drawbridge: Pictogram = (a, c) => {
  a.rect(2, 56, 32, 8, c).rect(66, 56, 32, 8, c);
  a.line([32, 58, 46, 22], c, 7).line([68, 58, 54, 22], c, 7);
  a.path('M2 82 Q14 72 26 82 Q38 92 50 82 Q62 72 74 82 Q86 92 98 82', 'none', c, 5);
};

export const quay: Pictogram = (a, c, bg) => {
  a.rect(2, 50, 46, 10, c);
  a.place(36, 18, 56, 56, car, c, { rot: 32, bg });
  a.path('M2 84 Q14 74 26 84 Q38 94 50 84 Q62 74 74 84 Q86 94 98 84', 'none', c, 5);
};

export const bend: Pictogram = (a, c) => arrow(a, [38, 96, 38, 56, 42, 42, 54, 30, 74, 16], c, 13);
export const doubleBend: Pictogram = (a, c) => arrow(a, [38, 96, 38, 80, 62, 62, 62, 48, 40, 30, 40, 6], c, 11);

export const slope: Pictogram = (a, c, bg) => {
  a.poly([4, 26, 96, 86, 4, 86], c);
  a.text(28, 70, '10%', 17, bg);
};

export const slippery: Pictogram = (a, c, bg) => {
  a.place(20, 0, 60, 54, carRear, c, { bg });
  a.path('M30 98 Q40 84 30 72 Q20 60 34 54', 'none', c, 5).path('M70 98 Q80 84 70 72 Q60 60 74 54', 'none', c, 5);
};

export const bumpy: Pictogram = (a, c) => {
  a.path('M2 70 L20 70 Q30 36 40 70 L60 70 Q70 36 80 70 L98 70 L98 84 L2 84 Z', c);
};

export const gravel: Pictogram = (a, c, bg) => {
  a.place(34, 10, 64, 64, car, c, { bg, flip: true });
  for (const [x, y, r] of [
    [10, 40, 4],
    [20, 26, 3],
    [8, 62, 5],
    [24, 52, 3],
    [14, 78, 4],
  ])
    a.circle(x, y, r, c);
  a.rect(2, 82, 96, 6, c);
};

export const roadside: Pictogram = (a, c, bg) => {
  a.poly([2, 64, 56, 64, 98, 96, 2, 96], c);
  a.place(42, 22, 54, 54, car, c, { rot: 24, bg });
};

export const narrowing: Pictogram = (a, c) => {
  a.line([14, 96, 38, 4], c, 8).line([86, 96, 62, 4], c, 8);
};

export const narrowRight: Pictogram = (a, c) => {
  a.line([30, 96, 30, 4], c, 8).line([74, 96, 74, 62, 56, 40, 56, 4], c, 8);
};

export const narrowBoth: Pictogram = (a, c) => {
  a.line([26, 96, 26, 62, 42, 40, 42, 4], c, 8).line([74, 96, 74, 62, 58, 40, 58, 4], c, 8);
};

export const twoWay: Pictogram = (a, c) => {
  arrow(a, [64, 96, 64, 6], c, 11);
  arrow(a, [36, 4, 36, 94], c, 11);
};

export const rocks: Pictogram = (a, c) => {
  a.poly([2, 2, 30, 2, 46, 40, 36, 60, 50, 98, 2, 98], c);
  a.circle(62, 38, 7, c).circle(74, 62, 9, c).circle(64, 86, 6, c);
};

export const windsock: Pictogram = (a, c, bg) => {
  a.line([16, 98, 16, 6], c, 5);
  a.poly([16, 8, 94, 22, 94, 38, 16, 46], c);
  a.line([42, 14, 42, 42], bg, 4).line([68, 18, 68, 38], bg, 4);
};

export const tunnel: Pictogram = (a, c) => {
  a.path('M2 96 L2 52 A48 48 0 0 1 98 52 L98 96 L78 96 L78 56 A28 28 0 0 0 22 56 L22 96 Z', c);
};

export const jam: Pictogram = (a, c, bg) => {
  a.place(0, 44, 40, 40, carRear, c, { bg });
  a.place(60, 44, 40, 40, carRear, c, { bg });
  a.place(30, 4, 40, 40, carRear, c, { bg });
};

export const exclamation: Pictogram = (a, c) => {
  a.rect(42, 2, 16, 66, c, { r: 4 });
  a.circle(50, 86, 9, c);
};

export const turnArrow: Pictogram = (a, c) => arrow(a, [36, 96, 36, 50, 40, 40, 50, 36, 90, 36], c, 14);
export const straightArrow: Pictogram = (a, c) => arrow(a, [50, 98, 50, 2], c, 15);

export const straightOrRight: Pictogram = (a, c) => {
  arrow(a, [38, 98, 38, 2], c, 13);
  arrow(a, [38, 70, 42, 58, 52, 52, 94, 52], c, 13);
};

export const rightOrLeft: Pictogram = (a, c) => {
  arrow(a, [50, 98, 50, 56, 56, 46, 66, 42, 96, 42], c, 13);
  arrow(a, [50, 60, 44, 46, 34, 42, 4, 42], c, 13);
};

export const passRight: Pictogram = (a, c) => arrow(a, [14, 14, 86, 86], c, 15);

export const passBoth: Pictogram = (a, c) => {
  arrow(a, [50, 4, 50, 40, 14, 82], c, 12);
  arrow(a, [50, 40, 86, 82], c, 12);
};

export const uTurn: Pictogram = (a, c) => arrow(a, [66, 98, 66, 40, 62, 24, 50, 16, 38, 24, 34, 40, 34, 72], c, 12);

export const horn: Pictogram = (a, c) => {
  a.path('M6 40 L30 40 L78 14 L78 86 L30 60 L6 60 Z', c);
  a.rect(76, 10, 10, 80, c, { r: 3 });
};

export const dangerousTruck: Pictogram = (a, c, bg) => {
  truck(a, c, bg);
  a.rect(18, 32, 30, 20, ORANGE, { stroke: bg, sw: 2 });
};

export const personAndBike: Pictogram = (a, c) => {
  a.place(25, 0, 50, 50, person, c);
  a.place(20, 50, 60, 50, bicycle, c);
};

export const bikeAndPerson: Pictogram = (a, c) => {
  a.place(0, 22, 46, 56, bicycle, c);
  a.line([50, 6, 50, 94], c, 4);
  a.place(54, 18, 46, 64, person, c);
};

export const goodsArrow =
  (dir: 'up' | 'right' | 'left'): Pictogram =>
  (a, c) => {
    if (dir === 'up') arrow(a, [38, 98, 38, 4], c, 14);
    else
      arrow(
        a,
        dir === 'right' ? [30, 98, 30, 48, 36, 38, 48, 34, 96, 34] : [70, 98, 70, 48, 64, 38, 52, 34, 4, 34],
        c,
        14,
      );
    a.rect(dir === 'left' ? 10 : 58, 58, 32, 22, ORANGE, { stroke: c, sw: 2 });
  };

export const chainTyre: Pictogram = (a, c, bg) => {
  a.circle(50, 50, 36, 'none', c, 16);
  for (let i = 0; i < 8; i++) {
    const t = (i * Math.PI) / 4;
    a.line(
      [50 + 26 * Math.cos(t), 50 + 26 * Math.sin(t), 50 + 46 * Math.cos(t + 0.3), 50 + 46 * Math.sin(t + 0.3)],
      bg,
      4,
    );
  }
  a.circle(50, 50, 10, c);
};

export const motorway: Pictogram = (a, c) => {
  a.rect(2, 24, 96, 14, c);
  a.poly([16, 98, 38, 40, 46, 40, 32, 98], c).poly([84, 98, 62, 40, 54, 40, 68, 98], c);
  a.rect(2, 20, 6, 22, c).rect(92, 20, 6, 22, c);
};

export const house: Pictogram = (a, c, bg) => {
  a.poly([4, 44, 36, 14, 68, 44], c);
  a.rect(10, 44, 52, 40, c);
  a.rect(22, 56, 12, 28, bg).rect(42, 54, 12, 12, bg);
};

export const livingZone: Pictogram = (a, c, bg) => {
  a.place(0, 0, 60, 60, house, c, { bg });
  a.place(56, 16, 44, 52, child, c);
  a.place(4, 62, 50, 38, car, c, { bg });
  a.circle(80, 88, 7, c);
};

export const stairsDown: Pictogram = (a, c) => {
  a.path('M2 30 L22 30 L22 44 L38 44 L38 58 L54 58 L54 72 L70 72 L70 86 L98 86 L98 96 L2 96 Z', c);
  a.place(54, 0, 40, 60, person, c);
};

export const stairsUp: Pictogram = (a, c) => {
  a.path('M2 96 L2 86 L18 86 L18 72 L34 72 L34 58 L50 58 L50 44 L66 44 L66 30 L98 30 L98 40 L76 40 L76 96 Z', c);
  a.place(46, 0, 34, 30, person, c);
};

export const clock: Pictogram = (a, c) => {
  a.circle(50, 50, 40, 'none', c, 8);
  a.line([50, 50, 50, 24], c, 7).line([50, 50, 68, 60], c, 7);
};

export const wheelchair: Pictogram = (a, c) => {
  a.circle(44, 10, 9, c);
  a.line([42, 24, 42, 54, 70, 54, 80, 80], c, 9);
  a.line([42, 36, 62, 36], c, 7);
  a.path('M30 46 A26 26 0 1 0 66 78', 'none', c, 7);
};

export const blindPerson: Pictogram = (a, c) => {
  a.place(-10, 0, 90, 100, person, c);
  a.line([60, 46, 88, 96], c, 4);
  a.rect(38, 6, 20, 6, c);
};

export const rain: Pictogram = (a, c) => {
  a.path('M14 52 Q4 52 6 40 Q10 30 22 32 Q26 14 44 16 Q58 6 70 20 Q88 18 90 34 Q98 42 90 52 Z', c);
  for (const [x, y] of [
    [24, 64],
    [44, 74],
    [64, 64],
    [82, 76],
    [34, 88],
    [58, 90],
  ])
    a.line([x, y, x - 4, y + 8], c, 4);
};

export const camera: Pictogram = (a, c, bg) => {
  a.rect(6, 30, 88, 56, c, { r: 8 });
  a.rect(20, 20, 22, 12, c, { r: 2 });
  a.circle(52, 58, 20, bg).circle(52, 58, 12, c);
  a.circle(82, 40, 4, bg);
};

export const carOnLift: Pictogram = (a, c, bg) => {
  a.place(8, 0, 84, 60, car, c, { bg });
  a.rect(6, 58, 88, 8, c);
  a.rect(44, 66, 12, 28, c);
  a.rect(24, 92, 52, 6, c);
};

export const hammers: Pictogram = (a, c) => {
  a.line([14, 86, 80, 20], c, 7).line([86, 86, 20, 20], c, 7);
  a.rect(62, 6, 32, 16, c, { r: 2 }).rect(6, 6, 32, 16, c, { r: 2 });
};

export const calendar: Pictogram = (a, c, bg) => {
  a.rect(6, 12, 88, 80, c, { r: 4 });
  for (let r = 0; r < 3; r++) for (let i = 0; i < 7; i++) a.rect(10 + i * 12, 34 + r * 18, 9, 13, i >= 5 ? RED : bg);
};

export const engineOff: Pictogram = (a, c, bg) => {
  a.rect(14, 30, 60, 44, c, { r: 4 });
  a.rect(26, 18, 30, 12, c).rect(74, 40, 14, 24, c).rect(4, 44, 10, 16, c);
  a.circle(44, 52, 10, bg);
  a.line([10, 90, 90, 10], RED, 7);
};

export const bogie: Pictogram = (a, c) => {
  a.rect(4, 30, 92, 10, c);
  for (const x of [18, 38, 62, 82]) a.circle(x, 60, 10, c);
};

export const goodsClass: Pictogram = (a, c) => {
  a.poly([50, 2, 98, 50, 50, 98, 2, 50], ORANGE, c, 3);
  a.path(
    'M50 22 Q62 36 58 48 Q66 44 64 36 Q76 50 66 62 Q58 70 50 70 Q36 68 34 56 Q34 46 42 40 Q42 50 48 50 Q42 36 50 22 Z',
    c,
  );
  a.text(50, 84, '3', 16, c);
};

export const bed: Pictogram = (a, c) => {
  a.rect(6, 30, 8, 58, c).rect(6, 60, 88, 12, c).rect(86, 50, 8, 38, c);
  a.circle(26, 50, 9, c);
  a.rect(38, 44, 48, 16, c, { r: 4 });
};

export const fuel: Pictogram = (a, c, bg) => {
  a.rect(16, 12, 44, 84, c, { r: 4 });
  a.rect(24, 20, 28, 20, bg);
  a.line([60, 34, 76, 34, 80, 40, 80, 74, 86, 80], c, 5);
};

export const wrench: Pictogram = (a, c) => {
  a.line([22, 78, 70, 30], c, 14);
  a.path('M60 14 A20 20 0 1 0 86 40 L74 40 L60 26 Z', c);
};

export const carWash: Pictogram = (a, c, bg) => {
  a.place(4, 34, 92, 66, car, c, { bg });
  for (const x of [20, 40, 60, 80]) a.line([x, 6, x - 4, 22], c, 5);
};

export const phone: Pictogram = (a, c) => {
  a.path('M10 34 Q10 16 50 16 Q90 16 90 34 L90 42 L70 42 L70 32 L30 32 L30 42 L10 42 Z', c);
  a.path('M28 48 L72 48 L88 88 L12 88 Z', c);
};

export const food: Pictogram = (a, c) => {
  a.line([34, 6, 34, 94], c, 7).line([22, 6, 22, 30, 46, 30, 46, 6], c, 5);
  a.path('M64 94 L64 6 Q80 20 78 52 L70 52', 'none', c, 7);
};

export const tap: Pictogram = (a, c) => {
  a.rect(10, 20, 58, 16, c).rect(54, 20, 16, 34, c).rect(26, 10, 26, 8, c);
  a.path('M62 66 Q52 80 62 90 Q72 80 62 66 Z', c);
};

export const tent: Pictogram = (a, c, bg) => {
  a.poly([50, 8, 96, 92, 4, 92], c);
  a.poly([50, 48, 66, 92, 34, 92], bg);
};

export const restPlace: Pictogram = (a, c) => {
  a.circle(26, 30, 22, c);
  a.rect(22, 44, 8, 50, c);
  a.rect(44, 54, 52, 8, c).rect(50, 62, 6, 32, c).rect(84, 62, 6, 32, c);
};

export const radio: Pictogram = (a, c, bg) => {
  a.line([30, 38, 14, 6], c, 4);
  a.rect(6, 36, 88, 54, c, { r: 6 });
  a.circle(34, 63, 16, bg).circle(34, 63, 9, c);
  a.rect(60, 50, 26, 8, bg).rect(60, 66, 26, 8, bg);
};

export const swimmer: Pictogram = (a, c) => {
  a.circle(74, 40, 9, c);
  a.line([16, 58, 44, 50, 64, 56], c, 9).line([44, 50, 58, 32, 70, 26], c, 7);
  a.path('M2 76 Q14 66 26 76 Q38 86 50 76 Q62 66 74 76 Q86 86 98 76', 'none', c, 5);
  a.path('M2 92 Q14 82 26 92 Q38 102 50 92 Q62 82 74 92 Q86 102 98 92', 'none', c, 5);
};

export const hospital: Pictogram = (a, c) => {
  a.place(0, 30, 100, 70, bed, c);
  a.rect(58, 2, 10, 30, RED).rect(48, 12, 30, 10, RED);
};
