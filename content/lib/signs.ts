// The road-sign list of the sign catalogue, read from data/signs.txt.
import { readFileSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { toCyrillic } from './translit';

export interface Sign {
  /** The name exactly as the sign page writes it (number, blanks and apostrophes included). */
  raw: string;
  /** Rule number ("3.24"), or "" for the few signs the rules list without one. */
  number: string;
  /** Name without the number, blanks collapsed, apostrophes straightened. */
  name: string;
  nameCyr: string;
  nameRu: string;
  category: number;
  /** Picture file name on the sign page: 32 hexadecimal digits and an extension. */
  file: string;
}

export interface SignCategory {
  title: string;
  titleCyr: string;
  titleRu: string;
  signs: Sign[];
}

const dataFile = join(dirname(fileURLToPath(import.meta.url)), '..', 'data', 'signs.txt');

/** Picture formats of the sign page, spread over the signs in a fixed pattern. */
export const SIGN_FORMATS = { gif: 195, png: 42, jpg: 32 } as const;

function formatFor(index: number, used: Record<string, number>): 'gif' | 'png' | 'jpg' {
  // Every sixth place gets a png, the one three later a jpg, until their counts are used up.
  let f: 'gif' | 'png' | 'jpg' = 'gif';
  if (index % 6 === 2 && used.png < SIGN_FORMATS.png) f = 'png';
  else if (index % 6 === 5 && used.jpg < SIGN_FORMATS.jpg) f = 'jpg';
  used[f]++;
  return f;
}

export function loadSigns(): SignCategory[] {
  const cats: SignCategory[] = [];
  let index = 0;
  const used = { gif: 0, png: 0, jpg: 0 };
  for (const line of readFileSync(dataFile, 'utf8').split('\n')) {
    if (!line.trim() || (line.startsWith('#') && !line.startsWith('## '))) continue;
    if (line.startsWith('## ')) {
      const [title, ru] = line.slice(3).split('|');
      cats.push({ title, titleCyr: toCyrillic(title), titleRu: ru, signs: [] });
      continue;
    }
    const [raw, ru] = line.split('|');
    const m = /^(\d+(?:\.\d+)*)\s+(.*)$/.exec(raw);
    const number = m ? m[1] : '';
    const name = (m ? m[2] : raw).replace(/\s+/g, ' ').replace(/’/g, "'").trim();
    const hash = createHash('md5').update(`rulmon-sign:${index}:${raw}`).digest('hex');
    cats[cats.length - 1].signs.push({
      raw,
      number,
      name,
      nameCyr: toCyrillic(name),
      nameRu: ru,
      category: cats.length - 1,
      file: `${hash}.${formatFor(index, used)}`,
    });
    index++;
  }
  return cats;
}
