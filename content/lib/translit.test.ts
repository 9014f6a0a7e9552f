import { expect, it } from 'vitest';
import { toCyrillic } from './translit';

it.each([
  ['Xavfsizlik kamarini taqmadi', 'Хавфсизлик камарини тақмади'],
  [
    "Harakatlanish tezligini 20 km/soatdan oshirib yubordi (“Yo'lning tezlashish qismida harakatlanish” mashqini bajarishdan tashqari)",
    'Ҳаракатланиш тезлигини 20 км/соатдан ошириб юборди (“Йўлнинг тезлашиш қисмида ҳаракатланиш” машқини бажаришдан ташқари)',
  ],
  ["Temir yo'l kesishmasidan to'xtamasdan o'tdi", 'Темир йўл кесишмасидан тўхтамасдан ўтди'],
  [
    'Amaliy imtihon uchun belgilangan umumiy vaqtdan oshib ketdi',
    'Амалий имтиҳон учун белгиланган умумий вақтдан ошиб кетди',
  ],
  [
    'Transport turiga va joylashuvga qarab ruxsat etilgan eng yuqori tezlik',
    'Транспорт турига ва жойлашувга қараб рухсат этилган энг юқори тезлик',
  ],
  ["O'rtacha reaktsiya vaqti", 'Ўртача реакция вақти'],
  ['Pnevmatik tormoz tizimidagi ishchi bosim', 'Пневматик тормоз тизимидаги ишчи босим'],
  ["G'ildirak protektori", 'Ғилдирак протектори'],
  ["Ta'sir doirasi", 'Таъсир доираси'],
  ['Obyektgacha masofa', 'Объектгача масофа'],
  ['1.2 Shlagbaumsiz temir yo’l kesishmasi', '1.2 Шлагбаумсиз темир йўл кесишмаси'],
])('%s', (lat, cyr) => {
  expect(toCyrillic(lat)).toBe(cyr);
});
