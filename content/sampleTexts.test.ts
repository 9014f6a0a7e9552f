import { describe, expect, it } from 'vitest';
import { figures, penalties, signs } from './sample/facts';
import { figureCheckCard, penaltyCheckCard } from './sample/pictures';
import { LANGS, figureCheckText, figureExplanation, signExplanation, signName } from './sample/texts';
import { artKey, signShape } from './lib/signArt';
import { toCyrillic } from './lib/translit';
import type { Canvas } from './lib/draw';

/** Words naming a shape, each with the stem that finds it in the three text forms. */
const SHAPE_WORDS: Record<string, [string, string]> = {
  triangle: ['uchburchak', 'треугольн'],
  circle: ['doira', 'круг'],
  square: ['kvadrat', 'квадрат'],
  rectangle: ["to'rtburchak", 'прямоугольн'],
  diamond: ['romb', 'ромб'],
  octagon: ['sakkizburchak', 'восьмиугольн'],
  cross: ['xoch', 'крест'],
};

/** The shape each drawing has, by plate or, for a plate of its own, by the sign's drawing key. */
const SHAPE_OF: Record<string, string> = {
  triangle: 'triangle',
  'circle-red': 'circle',
  'circle-end': 'circle',
  'circle-blue': 'circle',
  square: 'square',
  wide: 'rectangle',
  zone: 'rectangle',
  service: 'rectangle',
  plate: 'rectangle',
  'own:2.1': 'diamond',
  'own:2.2': 'diamond',
  'own:2.4': 'triangle',
  'own:2.5': 'octagon',
  'own:3.1': 'circle',
  'own:1.3.1': 'cross',
  'own:1.3.2': 'cross',
  "own:To'siq": 'rectangle',
};
const shapeOf = (key: string) =>
  SHAPE_OF[key] ?? (/^own:(1\.4\.|1\.34\.|5\.2[6-9]$|5\.3[23])/.test(key) ? 'rectangle' : '');

/** The texts a picture shows. */
const drawnTexts = (c: Canvas) => [...c.svg(1280, 720).matchAll(/<text[^>]*>([^<]*)<\/text>/g)].map((m) => m[1]);

describe('sample question texts', () => {
  it("name no shape in a sign's explanation other than the sign's own", () => {
    const wrong: string[] = [];
    for (const s of signs) {
      const own = shapeOf(signShape(s));
      const iz = signExplanation(s);
      for (const l of LANGS) {
        // The sign's own name may hold such a word ("Ta'sir doirasi", "круговым движением").
        const text = iz[l].split(signName(s)[l]).join(' ').toLowerCase();
        for (const [shape, [lat, ru]] of Object.entries(SHAPE_WORDS)) {
          const stem = l === 'oz' ? lat : l === 'uz' ? toCyrillic(lat) : ru;
          if (shape !== own && text.includes(stem)) wrong.push(`${artKey(s)} (${l}): ${stem}`);
        }
      }
    }
    expect(wrong).toEqual([]);
  });

  it('state the shape of the striped boards and of the square mandatory signs', () => {
    const iz = (key: string) => signExplanation(signs.find((s) => artKey(s) === key)!);
    expect(iz('1.4.6').oz).toContain("Belgining shakli: to'g'ri to'rtburchak.");
    expect(iz('1.4.6').ru).toContain('Форма знака: прямоугольник.');
    for (const key of ['4.5.4', '4.5.5', '4.5.6', '4.5.7']) {
      expect(iz(key).oz).toContain('Belgining shakli: kvadrat.');
      expect(iz(key).uz).toContain('Белгининг шакли: квадрат.');
    }
  });

  // A row's label is a case ("…olganda", "…undan keyin", "…bo'lsa"): "uchun" after it is not Uzbek.
  it('put the claimed value of a yes/no question after its case, as the explanation does', () => {
    for (const f of figures) {
      const q = figureCheckText(f, f.value);
      const iz = figureExplanation(f);
      for (const l of LANGS) {
        const stated = `${f.label[l]}: ${f.value} ${f.unit[l]}`;
        expect(q[l]).toContain(stated);
        expect(iz[l]).toContain(stated);
        expect(q[l]).not.toMatch(/ (uchun|учун) [\d.–]+ /);
      }
    }
  });

  it('draw the subject of a yes/no question, never a value', () => {
    for (const f of figures) {
      const texts = drawnTexts(figureCheckCard(f));
      expect(texts.join(' ')).toContain(f.label.oz);
      const value = new RegExp(`\\d\\s*${f.unit.oz.replace(/[.*+?^${}()|[\]\\/%]/g, '\\$&')}$`);
      expect(texts.filter((t) => value.test(t))).toEqual([]);
    }
    for (const p of penalties) {
      const texts = drawnTexts(penaltyCheckCard(p));
      expect(texts.join(' ')).toContain(p.text.oz.split(' ')[0]);
      expect(texts.filter((t) => /\d\s*ball/.test(t))).toEqual([]);
    }
  });
});
