// Figures of the road rules that learners must memorise, in the three question-text languages.
import type { QuestionLangText } from "./types";

/** Names of the accent colours of the section catalogue. */
export type AccentColour = "rose" | "amber" | "sky" | "violet" | "emerald" | "cyan" | "orange" | "indigo" | "teal";

/** Icon of a topic, as a name of the icon set (lucide). */
export type MemoriseIcon = "gauge" | "timer" | "ban" | "triangle-alert" | "ruler" | "package" | "link" | "circle-dashed" | "wrench";

export type MemoriseUnitKey = "kmh" | "m" | "mm" | "deg" | "pct" | "s" | "mpa";

export interface MemoriseRow {
  label: QuestionLangText;
  value: string;
  unit: QuestionLangText;
}

export interface MemoriseGroup {
  heading: QuestionLangText;
  rows: MemoriseRow[];
}

export interface MemoriseTopic {
  id: string;
  icon: MemoriseIcon;
  accent: AccentColour;
  title: QuestionLangText;
  subtitle: QuestionLangText;
  groups: MemoriseGroup[];
}

export const memoriseUnits: Record<MemoriseUnitKey, QuestionLangText> = {
  kmh: { oz: "km/soat", uz: "км/соат", ru: "км/ч" },
  m: { oz: "m", uz: "м", ru: "м" },
  mm: { oz: "mm", uz: "мм", ru: "мм" },
  deg: { oz: "gradus", uz: "градус", ru: "градус" },
  pct: { oz: "%", uz: "%", ru: "%" },
  s: { oz: "soniya", uz: "сония", ru: "секунда" },
  mpa: { oz: "MPa", uz: "МПа", ru: "МПа" },
};

const U = memoriseUnits;

export const yodlashRaqamlari: MemoriseTopic[] = [
  {
    id: "tezlik",
    icon: "gauge",
    accent: "rose",
    title: { oz: "Tezlik chegaralari", uz: "Тезлик чегаралари", ru: "Ограничения скорости" },
    subtitle: { oz: "Transport turiga va joylashuvga qarab ruxsat etilgan eng yuqori tezlik", uz: "Транспорт турига ва жойлашувга қараб рухсат этилган энг юқори тезлик", ru: "Максимально разрешённая скорость в зависимости от типа транспорта и участка дороги" },
    groups: [
      {
        heading: { oz: "Aholi punktidan tashqarida", uz: "Аҳоли пунктидан ташқарида", ru: "Вне населённых пунктов" },
        rows: [
          { label: { oz: "Yengil avtomobillar", uz: "Енгил автомобиллар", ru: "Легковые автомобили" }, value: "100", unit: U.kmh },
          { label: { oz: "Ruxsati 3.5 tonnagacha yuk avtomobillari", uz: "Рухсати 3.5 тоннагача юк автомобиллари", ru: "Грузовые автомобили с разрешённой массой до 3,5 тонны" }, value: "100", unit: U.kmh },
          { label: { oz: "Shaharlararo va turistik avtobuslar", uz: "Шаҳарлараро ва туристик автобуслар", ru: "Междугородные и туристические автобусы" }, value: "90", unit: U.kmh },
          { label: { oz: "Boshqa avtobuslar", uz: "Бошқа автобуслар", ru: "Прочие автобусы" }, value: "80", unit: U.kmh },
          { label: { oz: "Yuk avtomobillari", uz: "Юк автомобиллари", ru: "Грузовые автомобили" }, value: "80", unit: U.kmh },
          { label: { oz: "Mototsikllar", uz: "Мотоцикллар", ru: "Мотоциклы" }, value: "80", unit: U.kmh },
          { label: { oz: "Tirkamali transport vositalari", uz: "Тиркамали транспорт воситалари", ru: "Транспортные средства с прицепом" }, value: "70", unit: U.kmh },
        ],
      },
      {
        heading: { oz: "Maxsus hududlardagi chegaralar", uz: "Махсус ҳудудлардаги чегаралар", ru: "Ограничения на особых участках" },
        rows: [
          { label: { oz: "Boshqa transport vositasini shatakka olganda", uz: "Бошқа транспорт воситасини шатакка олганда", ru: "При буксировке другого транспортного средства" }, value: "50", unit: U.kmh },
          { label: { oz: "Maktab va bolalar bog'chasi yaqinida", uz: "Мактаб ва болалар боғчаси яқинида", ru: "Вблизи школ и детских садов" }, value: "30", unit: U.kmh },
          { label: { oz: "Turar-joy hududlari va hovlilarda", uz: "Турар-жой ҳудудлари ва ҳовлиларда", ru: "В жилых зонах и во дворах" }, value: "20", unit: U.kmh },
        ],
      },
    ],
  },
  {
    id: "reaktsiya",
    icon: "timer",
    accent: "sky",
    title: { oz: "Tormozlash va reaktsiya masofasi", uz: "Тормозлаш ва реакция масофаси", ru: "Тормозной путь и время реакции" },
    subtitle: { oz: "Haydovchi xavfni sezgandan tormozgacha bosib o'tadigan taxminiy masofa", uz: "Ҳайдовчи хавфни сезгандан тормозгача босиб ўтадиган тахминий масофа", ru: "Примерное расстояние, которое автомобиль проезжает с момента, когда водитель заметил опасность, до начала торможения" },
    groups: [
      {
        heading: { oz: "1 soniyada bosib o'tiladigan masofa", uz: "1 сонияда босиб ўтиладиган масофа", ru: "Расстояние, проезжаемое за 1 секунду" },
        rows: [
          { label: { oz: "108 km/soat tezlikda", uz: "108 км/соат тезликда", ru: "На скорости 108 км/ч" }, value: "30", unit: U.m },
          { label: { oz: "90 km/soat tezlikda", uz: "90 км/соат тезликда", ru: "На скорости 90 км/ч" }, value: "25", unit: U.m },
          { label: { oz: "72 km/soat tezlikda", uz: "72 км/соат тезликда", ru: "На скорости 72 км/ч" }, value: "20", unit: U.m },
          { label: { oz: "O'rtacha reaktsiya vaqti", uz: "Ўртача реакция вақти", ru: "Среднее время реакции" }, value: "1", unit: U.s },
        ],
      },
    ],
  },
  {
    id: "toxtash",
    icon: "ban",
    accent: "violet",
    title: { oz: "To'xtash cheklovlari", uz: "Тўхташ чекловлари", ru: "Ограничения на остановку" },
    subtitle: { oz: "Transport vositasini to'xtatish yoki to'xtab turish taqiqlangan masofalar", uz: "Транспорт воситасини тўхтатиш ёки тўхтаб туриш тақиқланган масофалар", ru: "Расстояния, на которых запрещены остановка или стоянка транспортного средства" },
    groups: [
      {
        heading: { oz: "To'xtash taqiqlanadi", uz: "Тўхташ тақиқланади", ru: "Остановка запрещена" },
        rows: [
          { label: { oz: "Chorrahagacha va undan keyin", uz: "Чорраҳагача ва ундан кейин", ru: "До перекрёстка и после него" }, value: "30", unit: U.m },
          { label: { oz: "Piyodalar o'tish joyigacha", uz: "Пиёдалар ўтиш жойигача", ru: "Перед пешеходным переходом" }, value: "10", unit: U.m },
          { label: { oz: "Velosipedchilar o'tish joyigacha", uz: "Велосипедчилар ўтиш жойигача", ru: "Перед велосипедным переездом" }, value: "10", unit: U.m },
          { label: { oz: "Qayrilish joyigacha va undan keyin", uz: "Қайрилиш жойигача ва ундан кейин", ru: "До места разворота и после него" }, value: "30", unit: U.m },
          { label: { oz: "Bekat maydonchasigacha va undan keyin", uz: "Бекат майдончасигача ва ундан кейин", ru: "До посадочной площадки остановки и после неё" }, value: "15", unit: U.m },
        ],
      },
      {
        heading: { oz: "To'xtab turish taqiqlanadi", uz: "Тўхтаб туриш тақиқланади", ru: "Стоянка запрещена" },
        rows: [
          { label: { oz: "Temir yo'l kesishmasigacha va undan keyin", uz: "Темир йўл кесишмасигача ва ундан кейин", ru: "До железнодорожного переезда и после него" }, value: "50", unit: U.m },
          { label: { oz: "Ko'rish masofasi yetarli bo'lmagan yo'l qismlarida", uz: "Кўриш масофаси етарли бўлмаган йўл қисмларида", ru: "На участках дороги с недостаточной видимостью" }, value: "100", unit: U.m },
        ],
      },
    ],
  },
  {
    id: "avariya-belgisi",
    icon: "triangle-alert",
    accent: "orange",
    title: { oz: "Avariya to'xtash belgisi", uz: "Авария тўхташ белгиси", ru: "Знак аварийной остановки" },
    subtitle: { oz: "Ogohlantiruvchi uchburchak belgisini qo'yish qoidalari", uz: "Огоҳлантирувчи учбурчак белгисини қўйиш қоидалари", ru: "Правила выставления знака аварийной остановки" },
    groups: [
      {
        heading: { oz: "Nosozlik yoki avariya tufayli to'xtaganda", uz: "Носозлик ёки авария туфайли тўхтаганда", ru: "При остановке из-за неисправности или аварии" },
        rows: [
          { label: { oz: "Aholi punkti ichida", uz: "Аҳоли пункти ичида", ru: "В населённом пункте" }, value: "15", unit: U.m },
          { label: { oz: "Aholi punktidan tashqarida", uz: "Аҳоли пунктидан ташқарида", ru: "Вне населённого пункта" }, value: "30", unit: U.m },
        ],
      },
      {
        heading: { oz: "Belgi haydovchilarga qanchadan ko'rinishi kerak", uz: "Белги ҳайдовчиларга қанчадан кўриниши керак", ru: "С какого расстояния знак должен быть виден водителям" },
        rows: [
          { label: { oz: "Aholi punkti ichida", uz: "Аҳоли пункти ичида", ru: "В населённом пункте" }, value: "50–100", unit: U.m },
          { label: { oz: "Aholi punktidan tashqarida", uz: "Аҳоли пунктидан ташқарида", ru: "Вне населённого пункта" }, value: "150–300", unit: U.m },
        ],
      },
    ],
  },
  {
    id: "gabarit",
    icon: "ruler",
    accent: "cyan",
    title: { oz: "Transport o'lchamlari", uz: "Транспорт ўлчамлари", ru: "Габариты транспортного средства" },
    subtitle: { oz: "Maxsus ruxsatnomasiz harakatlanish uchun yo'l qo'yiladigan eng katta o'lchamlar", uz: "Махсус рухсатномасиз ҳаракатланиш учун йўл қўйиладиган энг катта ўлчамлар", ru: "Наибольшие размеры, допустимые для движения без специального разрешения" },
    groups: [
      {
        heading: { oz: "Bitta transport vositasi uchun", uz: "Битта транспорт воситаси учун", ru: "Для одиночного транспортного средства" },
        rows: [
          { label: { oz: "Eng katta uzunlik", uz: "Энг катта узунлик", ru: "Наибольшая длина" }, value: "12", unit: U.m },
          { label: { oz: "Eng katta kenglik", uz: "Энг катта кенглик", ru: "Наибольшая ширина" }, value: "2.55", unit: U.m },
          { label: { oz: "Eng katta balandlik", uz: "Энг катта баландлик", ru: "Наибольшая высота" }, value: "4", unit: U.m },
        ],
      },
      {
        heading: { oz: "Boshqa transport vositasi ulangan holatda", uz: "Бошқа транспорт воситаси уланган ҳолатда", ru: "В составе с другим транспортным средством" },
        rows: [
          { label: { oz: "Tirkama ulangan holatdagi umumiy uzunlik", uz: "Тиркама уланган ҳолатдаги умумий узунлик", ru: "Общая длина с прицепом" }, value: "20", unit: U.m },
          { label: { oz: "Boshqa transport vositasini shatakka olgandagi umumiy uzunlik", uz: "Бошқа транспорт воситасини шатакка олгандаги умумий узунлик", ru: "Общая длина при буксировке другого транспортного средства" }, value: "20", unit: U.m },
        ],
      },
    ],
  },
  {
    id: "yuk",
    icon: "package",
    accent: "amber",
    title: { oz: "Yuk tashish qoidalari", uz: "Юк ташиш қоидалари", ru: "Правила перевозки груза" },
    subtitle: { oz: "Yukning transport vositasi chegarasidan chiqib turishiga qo'yilgan cheklovlar", uz: "Юкнинг транспорт воситаси чегарасидан чиқиб туришига қўйилган чекловлар", ru: "Ограничения на выступание груза за габариты транспортного средства" },
    groups: [
      {
        heading: { oz: "Yukning transport vositasidan chiqishi", uz: "Юкнинг транспорт воситасидан чиқиши", ru: "Выступание груза за транспортное средство" },
        rows: [
          { label: { oz: "Yengil avtomobilda (gabaritdan)", uz: "Енгил автомобилда (габаритдан)", ru: "На легковом автомобиле (за габариты)" }, value: "0.5", unit: U.m },
          { label: { oz: "Yengil avtomobilda yuk balandligi bo'yicha", uz: "Енгил автомобилда юк баландлиги бўйича", ru: "На легковом автомобиле по высоте груза" }, value: "1", unit: U.m },
          { label: { oz: "Yuk avtomobilida old yoki orqa tomondan", uz: "Юк автомобилида олд ёки орқа томондан", ru: "На грузовом автомобиле спереди или сзади" }, value: "2", unit: U.m },
          { label: { oz: "Velosipedda", uz: "Велосипедда", ru: "На велосипеде" }, value: "0.5", unit: U.m },
        ],
      },
      {
        heading: { oz: "Maxsus belgi qo'yish shart bo'lgan holatlar", uz: "Махсус белги қўйиш шарт бўлган ҳолатлар", ru: "Когда груз необходимо обозначить" },
        rows: [
          { label: { oz: "Yon tomonga chiqib turgan yuk shundan ortiq bo'lsa", uz: "Ён томонга чиқиб турган юк шундан ортиқ бўлса", ru: "Груз выступает в сторону более чем на" }, value: "0.4", unit: U.m },
          { label: { oz: "Old yoki orqadan chiqib turgan yuk shundan ortiq bo'lsa", uz: "Олд ёки орқадан чиқиб турган юк шундан ортиқ бўлса", ru: "Груз выступает спереди или сзади более чем на" }, value: "1", unit: U.m },
        ],
      },
      {
        heading: { oz: "Yuk avtomobilida odam tashiganda", uz: "Юк автомобилида одам ташиганда", ru: "При перевозке людей в кузове грузового автомобиля" },
        rows: [
          { label: { oz: "Bort balandligi", uz: "Борт баландлиги", ru: "Высота бортов" }, value: "1.3", unit: U.m },
          { label: { oz: "O'tirish joyi balandligi", uz: "Ўтириш жойи баландлиги", ru: "Высота сидений" }, value: "0.3–0.5", unit: U.m },
        ],
      },
    ],
  },
  {
    id: "shatak",
    icon: "link",
    accent: "emerald",
    title: { oz: "Shatakka olish", uz: "Шатакка олиш", ru: "Буксировка" },
    subtitle: { oz: "Boshqa transport vositasini tirkab olib ketishda ulagichga qo'yiladigan talablar", uz: "Бошқа транспорт воситасини тиркаб олиб кетишда улагичга қўйиладиган талаблар", ru: "Требования к сцепке при буксировке другого транспортного средства" },
    groups: [
      {
        heading: { oz: "Ulagich uzunligi", uz: "Улагич узунлиги", ru: "Длина сцепки" },
        rows: [
          { label: { oz: "Moslashuvchan (egiluvchan) ulagichda", uz: "Мослашувчан (эгилувчан) улагичда", ru: "При гибкой сцепке" }, value: "4–6", unit: U.m },
          { label: { oz: "Qattiq ulagichda", uz: "Қаттиқ улагичда", ru: "При жёсткой сцепке" }, value: "4", unit: U.m },
          { label: { oz: "Ikki transport vositasi orasidagi umumiy masofa", uz: "Икки транспорт воситаси орасидаги умумий масофа", ru: "Общее расстояние между двумя транспортными средствами" }, value: "20", unit: U.m },
        ],
      },
    ],
  },
  {
    id: "shina",
    icon: "circle-dashed",
    accent: "indigo",
    title: { oz: "G'ildirak protektori", uz: "Ғилдирак протектори", ru: "Протектор шины" },
    subtitle: { oz: "Protektor chuqurligi shu ko'rsatkichdan kam bo'lsa, harakatlanish taqiqlanadi", uz: "Протектор чуқурлиги шу кўрсаткичдан кам бўлса, ҳаракатланиш тақиқланади", ru: "Если глубина протектора меньше этого значения, движение запрещено" },
    groups: [
      {
        heading: { oz: "Eng kam protektor chuqurligi", uz: "Энг кам протектор чуқурлиги", ru: "Наименьшая глубина рисунка протектора" },
        rows: [
          { label: { oz: "Mototsikllar (L toifasi)", uz: "Мотоцикллар (L тоифаси)", ru: "Мотоциклы (категория L)" }, value: "0.8", unit: U.mm },
          { label: { oz: "Yuk avtomobillari va tirkamalar (N2, N3, O3, O4)", uz: "Юк автомобиллари ва тиркамалар (N2, N3, O3, O4)", ru: "Грузовые автомобили и прицепы (N2, N3, O3, O4)" }, value: "1", unit: U.mm },
          { label: { oz: "Yengil avtomobillar va yengil tirkamalar (M1, N1, O1, O2)", uz: "Енгил автомобиллар ва енгил тиркамалар (M1, N1, O1, O2)", ru: "Легковые автомобили и лёгкие прицепы (M1, N1, O1, O2)" }, value: "1.6", unit: U.mm },
          { label: { oz: "Avtobuslar (M2, M3)", uz: "Автобуслар (M2, M3)", ru: "Автобусы (M2, M3)" }, value: "2", unit: U.mm },
        ],
      },
    ],
  },
  {
    id: "rul-tormoz",
    icon: "wrench",
    accent: "teal",
    title: { oz: "Rul erkinligi va tormoz", uz: "Рул эркинлиги ва тормоз", ru: "Свободный ход руля и тормоза" },
    subtitle: { oz: "Rul g'ildiragining ruxsat etilgan erkin yurishi va tormoz tizimiga qo'yiladigan talablar", uz: "Рул ғилдирагининг рухсат этилган эркин юриши ва тормоз тизимига қўйиладиган талаблар", ru: "Допустимый свободный ход рулевого колеса и требования к тормозной системе" },
    groups: [
      {
        heading: { oz: "Rulning ruxsat etilgan erkin yurishi (lyuft)", uz: "Рулнинг рухсат этилган эркин юриши (люфт)", ru: "Допустимый свободный ход (люфт) руля" },
        rows: [
          { label: { oz: "Yengil avtomobillar (M1)", uz: "Енгил автомобиллар (M1)", ru: "Легковые автомобили (M1)" }, value: "10", unit: U.deg },
          { label: { oz: "Avtobus va yengil yuk avtomobillari (M2, M3, N1)", uz: "Автобус ва енгил юк автомобиллари (M2, M3, N1)", ru: "Автобусы и лёгкие грузовые автомобили (M2, M3, N1)" }, value: "20", unit: U.deg },
          { label: { oz: "Og'ir yuk avtomobillari (N2, N3)", uz: "Оғир юк автомобиллари (N2, N3)", ru: "Тяжёлые грузовые автомобили (N2, N3)" }, value: "25", unit: U.deg },
        ],
      },
      {
        heading: { oz: "To'xtab turish tormozining ushlab turish qobiliyati", uz: "Тўхтаб туриш тормозининг ушлаб туриш қобилияти", ru: "Удерживающая способность стояночного тормоза" },
        rows: [
          { label: { oz: "Yengil va yengil yuk avtomobillari (M toifasi)", uz: "Енгил ва енгил юк автомобиллари (M тоифаси)", ru: "Легковые и лёгкие грузовые автомобили (категория M)" }, value: "25", unit: U.pct },
          { label: { oz: "Yuk avtomobillari (N toifasi)", uz: "Юк автомобиллари (N тоифаси)", ru: "Грузовые автомобили (категория N)" }, value: "31", unit: U.pct },
          { label: { oz: "To'liq jihozlangan tirkamali transport vositasi", uz: "Тўлиқ жиҳозланган тиркамали транспорт воситаси", ru: "Транспортное средство с прицепом в снаряжённом состоянии" }, value: "16", unit: U.pct },
          { label: { oz: "Pnevmatik tormoz tizimidagi ishchi bosim", uz: "Пневматик тормоз тизимидаги ишчи босим", ru: "Рабочее давление в пневматической тормозной системе" }, value: "0.05", unit: U.mpa },
        ],
      },
    ],
  },
];
