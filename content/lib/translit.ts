// Uzbek Latin -> Uzbek Cyrillic, for texts written in Latin first.
// Handles the digraphs (sh, ch, o', g', yo, yu, ya, ye), the apostrophe as the hard sign,
// the word-initial "e" as "э" and "ts" inside Russian loanwords.

const APOS = "['’ʻʼ`‘]";

// Whole-word overrides for loanwords that keep Russian spelling in Cyrillic.
const WORDS: Record<string, string> = {
  reaktsiya: 'реакция',
  reaktsiyasi: 'реакцияси',
  stansiya: 'станция',
  stansiyasi: 'станцияси',
  radiostansiya: 'радиостанция',
  radiostansiyasi: 'радиостанцияси',
  avtomagistral: 'автомагистрал',
  svetofor: 'светофор',
  sirk: 'цирк',
  tsirk: 'цирк',
  politsiya: 'полиция',
  militsiya: 'милиция',
  distantsiya: 'дистанция',
  aksiya: 'акция',
  km: 'км',
  mm: 'мм',
  m: 'м',
  mpa: 'МПа',
};

const PAIRS: [RegExp, string][] = [
  [new RegExp(`o${APOS}`, 'g'), 'ў'],
  [new RegExp(`O${APOS}`, 'g'), 'Ў'],
  [new RegExp(`g${APOS}`, 'g'), 'ғ'],
  [new RegExp(`G${APOS}`, 'g'), 'Ғ'],
  [/sh/g, 'ш'],
  [/Sh/g, 'Ш'],
  [/SH/g, 'Ш'],
  [/ch/g, 'ч'],
  [/Ch/g, 'Ч'],
  [/CH/g, 'Ч'],
  [/yo/g, 'ё'],
  [/Yo/g, 'Ё'],
  [/YO/g, 'Ё'],
  [/yu/g, 'ю'],
  [/Yu/g, 'Ю'],
  [/YU/g, 'Ю'],
  [/ya/g, 'я'],
  [/Ya/g, 'Я'],
  [/YA/g, 'Я'],
  [/ye/g, 'е'],
  [/Ye/g, 'Е'],
  [/YE/g, 'Е'],
];

const SINGLE: Record<string, string> = {
  a: 'а',
  b: 'б',
  d: 'д',
  e: 'е',
  f: 'ф',
  g: 'г',
  h: 'ҳ',
  i: 'и',
  j: 'ж',
  k: 'к',
  l: 'л',
  m: 'м',
  n: 'н',
  o: 'о',
  p: 'п',
  q: 'қ',
  r: 'р',
  s: 'с',
  t: 'т',
  u: 'у',
  v: 'в',
  x: 'х',
  y: 'й',
  z: 'з',
  c: 'с',
  w: 'в',
};

// Loanword stems whose "ts" is "ц" in Cyrillic.
const STEMS: [RegExp, string][] = [
  [/^mototsikl/i, 'мотоцикл'],
  [/^tsirk/i, 'цирк'],
  [/^platsdarm/i, 'плацдарм'],
  [/^obyekt/i, 'объект'],
  [/^subyekt/i, 'субъект'],
];

function word(w: string): string {
  const lower = w.toLowerCase();
  for (const [re, to] of STEMS) {
    if (re.test(w)) {
      const rest = word(w.replace(re, ''));
      const head = w[0] === w[0].toUpperCase() ? to[0].toUpperCase() + to.slice(1) : to;
      return head + rest;
    }
  }
  if (WORDS[lower] !== undefined) {
    const r = WORDS[lower];
    if (lower === 'mpa') return r;
    return w[0] === w[0].toUpperCase() && w[0] !== w[0].toLowerCase() ? r[0].toUpperCase() + r.slice(1) : r;
  }
  let s = w;
  // Word-initial e is "э"; elsewhere "е".
  s = s.replace(/^e/, 'э').replace(/^E/, 'Э');
  for (const [re, to] of PAIRS) s = s.replace(re, to);
  // Remaining apostrophe after a consonant or vowel is the hard sign.
  s = s.replace(new RegExp(APOS, 'g'), 'ъ');
  let out = '';
  for (const ch of s) {
    const lo = ch.toLowerCase();
    const c = SINGLE[lo];
    if (c === undefined) out += ch;
    else out += ch === lo ? c : c.toUpperCase();
  }
  return out;
}

/** Latin Uzbek text to Cyrillic Uzbek; quotes, digits and punctuation stay. */
export function toCyrillic(text: string): string {
  // A word is a run of letters and inner apostrophes; quotes around words are left alone.
  return text.replace(/[A-Za-z](?:[A-Za-z]|['’ʻʼ‘](?=[A-Za-z]))*(?:['’ʻʼ‘](?<=[oOgG]['’ʻʼ‘]))?/g, (w) => word(w));
}
