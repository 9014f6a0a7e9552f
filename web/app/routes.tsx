import { lazy, type ComponentType } from 'react';
import { useRoutes, type RouteObject } from 'react-router';
import { HomePage } from '../home/HomePage';

export interface ScreenRoute {
  path: string;
  Screen: ComponentType;
}

/** Loads a screen's module the first time its route renders; it then stays loaded. */
export function lazyScreen<M>(load: () => Promise<M>, pick: (module: M) => ComponentType): ComponentType {
  return lazy(() => load().then((module) => ({ default: pick(module) })));
}

const NotFound = lazyScreen(
  () => import('./NotFound'),
  (m) => m.NotFound,
);
const Sozlamalar = lazyScreen(
  () => import('../settings/Sozlamalar'),
  (m) => m.Sozlamalar,
);
const TestIshlash = lazyScreen(
  () => import('../modes/TestIshlash'),
  (m) => m.TestIshlash,
);
const RealImtihon = lazyScreen(
  () => import('../modes/RealImtihon'),
  (m) => m.RealImtihon,
);
const Variant = lazyScreen(
  () => import('../modes/Variant'),
  (m) => m.Variant,
);
const MavzuliTestlar = lazyScreen(
  () => import('../modes/MavzuliTestlar'),
  (m) => m.MavzuliTestlar,
);
const Auth = lazyScreen(
  () => import('../profile/Auth'),
  (m) => m.Auth,
);
const Profile = lazyScreen(
  () => import('../profile/Profile'),
  (m) => m.Profile,
);
const Belgilar = lazyScreen(
  () => import('../reference/Belgilar'),
  (m) => m.Belgilar,
);
const Avtodrom = lazyScreen(
  () => import('../reference/Avtodrom'),
  (m) => m.Avtodrom,
);
const YodlashKerak = lazyScreen(
  () => import('../reference/YodlashKerak'),
  (m) => m.YodlashKerak,
);
const YodlashKerakMavzu = lazyScreen(
  () => import('../reference/YodlashKerakMavzu'),
  (m) => m.YodlashKerakMavzu,
);
const XatolarTesti = lazyScreen(
  () => import('../modes/mistakes/XatolarTesti'),
  (m) => m.XatolarTesti,
);
const QiyinSavollar = lazyScreen(
  () => import('../modes/difficult/QiyinSavollar'),
  (m) => m.QiyinSavollar,
);
const Xatolarim = lazyScreen(
  () => import('../modes/lists/Xatolarim'),
  (m) => m.Xatolarim,
);
const Saqlangan = lazyScreen(
  () => import('../modes/lists/Saqlangan'),
  (m) => m.Saqlangan,
);
const Qidirish = lazyScreen(
  () => import('../modes/search/Qidirish'),
  (m) => m.Qidirish,
);
const Bolimlar = lazyScreen(
  () => import('../modes/hub/Bolimlar'),
  (m) => m.Bolimlar,
);

/**
 * The route table. The home screen ("/") ships in the main module; every
 * other screen is a module of its own (`lazyScreen`). A path that matches no
 * entry shows NotFound. Paths match without regard to letter case, with any
 * number of trailing "/", each segment percent-decoded; a ":name" parameter
 * takes exactly one non-empty segment.
 */
export const screenRoutes: ScreenRoute[] = [
  { path: '/', Screen: HomePage },
  { path: '/test-ishlash', Screen: TestIshlash },
  { path: '/variant', Screen: Variant },
  { path: '/mavzuli', Screen: MavzuliTestlar },
  { path: '/real-imtihon', Screen: RealImtihon },
  { path: '/sozlamalar', Screen: Sozlamalar },
  { path: '/belgilar', Screen: Belgilar },
  { path: '/avtodrom', Screen: Avtodrom },
  { path: '/yodlash-kerak', Screen: YodlashKerak },
  { path: '/yodlash-kerak/:mavzu', Screen: YodlashKerakMavzu },
  { path: '/auth', Screen: Auth },
  { path: '/profile', Screen: Profile },
  { path: '/xatolar-testi', Screen: XatolarTesti },
  { path: '/qiyin-savollar', Screen: QiyinSavollar },
  { path: '/xatolarim', Screen: Xatolarim },
  { path: '/saqlangan', Screen: Saqlangan },
  { path: '/qidirish', Screen: Qidirish },
  { path: '/bolimlar', Screen: Bolimlar },
];

export function buildRoutes(screens: ScreenRoute[], Fallback: ComponentType = NotFound): RouteObject[] {
  return [...screens.map(({ path, Screen }) => ({ path, element: <Screen /> })), { path: '*', element: <Fallback /> }];
}

const routes = buildRoutes(screenRoutes);

export function AppRoutes() {
  // "*" matches no line break, so a path holding an encoded one ("/%0A",
  // "/%E2%80%A8") matches no pattern at all: it is not found all the same.
  return useRoutes(routes) ?? <NotFound />;
}
