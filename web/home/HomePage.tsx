import { useNavigate, Link } from 'react-router';
import { ArrowRight, BookOpen, Calendar, Layers, Play, type LucideIcon } from 'lucide-react';
import { useAuth } from '../account/AuthProvider';
import { Layout } from '../frame/Layout';
import { cn } from '../shell/kit/cn';
import { useLanguage, type MessageKey } from '../shell/language';
import { PageMeta } from '../shell/PageMeta';
import { HomeSections } from '../shell/sections/sectionCatalogue';
import { SectionGrid } from '../shell/sections/SectionGrid';

const TILES: { titleKey: MessageKey; icon: LucideIcon; gradient: string; to: string }[] = [
  { titleKey: 'home.btnTest', icon: Play, gradient: 'from-emerald-700 to-green-800', to: '/test-ishlash' },
  { titleKey: 'home.btnVariantlar', icon: Layers, gradient: 'from-blue-600 to-indigo-700', to: '/variant' },
  { titleKey: 'home.btnMavzuli', icon: BookOpen, gradient: 'from-violet-600 to-purple-700', to: '/mavzuli' },
];

const FIGURES: { figure: string; titleKey: MessageKey }[] = [
  { figure: '1275', titleKey: 'home.feature1Title' },
  { figure: '64', titleKey: 'home.feature2Title' },
  { figure: '150+', titleKey: 'home.feature3Title' },
];

/**
 * Drawn at build time into the entry page (web/app/prerender.tsx), which shows
 * it at "/" before the main module runs; the first render takes those elements
 * over. So the first render may depend only on the stored language, theme and
 * zoom (and on whether a session is stored, which leaves the frame to the
 * script): anything else it reads makes its markup differ from the drawn
 * frame, and React discards that frame and draws it again. Read other stored
 * values in an effect. Checked by web/app/prerender.test.tsx.
 */
export function HomePage() {
  const { t } = useLanguage();
  const { user } = useAuth();
  const navigate = useNavigate();

  return (
    <Layout>
      <PageMeta title="Rulmon — Desktop" description="YHQ testlari" path="/" noIndex />
      <div className="min-h-full bg-gradient-to-b from-background to-primary/5">
        <div className="mx-auto max-w-[72rem] px-5 py-10">
          <section className="text-center">
            <h1 className="text-3xl font-bold tracking-tight sm:text-4xl">{t('home.heroTitle')}</h1>
            <p className="mt-4 inline-flex items-center gap-2 rounded-full border bg-card px-4 py-1.5 text-sm text-muted-foreground shadow-sm">
              <Calendar className="h-4 w-4" aria-hidden="true" />
              {t('home.lastUpdate')}
            </p>
          </section>

          <div className="mt-10 grid grid-cols-1 gap-5 sm:grid-cols-3">
            {TILES.map((tile) => {
              const Icon = tile.icon;
              return (
                <button
                  key={tile.to}
                  type="button"
                  onClick={() => navigate(tile.to)}
                  className={cn(
                    'group flex flex-col items-start gap-5 rounded-2xl bg-gradient-to-br p-6 text-left text-white shadow-lg transition-transform hover:scale-[1.03] focus-visible:outline-none focus-visible:ring-4 focus-visible:ring-ring focus-visible:ring-offset-2 focus-visible:ring-offset-background',
                    tile.gradient,
                  )}
                >
                  <span
                    className="flex h-14 w-14 items-center justify-center rounded-xl bg-white/20"
                    aria-hidden="true"
                  >
                    <Icon className="h-7 w-7 text-white" />
                  </span>
                  <span className="text-2xl font-bold">{t(tile.titleKey)}</span>
                  <span className="inline-flex items-center gap-1.5 text-sm font-medium text-white">
                    Boshlash
                    <ArrowRight className="h-4 w-4 transition-transform group-hover:translate-x-1" aria-hidden="true" />
                  </span>
                </button>
              );
            })}
          </div>

          <div className="mt-8 grid grid-cols-3 gap-4">
            {FIGURES.map((item) => (
              <div
                key={item.titleKey}
                className="rounded-xl border bg-card p-5 text-center text-card-foreground shadow-sm"
              >
                <div className="text-3xl font-bold text-primary dark:text-foreground">{item.figure}</div>
                <div className="mt-1 text-sm text-muted-foreground">{t(item.titleKey)}</div>
              </div>
            ))}
          </div>

          <section className="mt-10">
            <div className="mb-4 flex items-center justify-between gap-4">
              <h2 className="text-xl font-bold">{t('pages.bolimlarTitle')}</h2>
              <Link
                to="/bolimlar"
                className="rounded-md text-sm font-semibold text-primary hover:underline focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring dark:text-foreground"
              >
                {t('pages.bolimlarTitle')} →
              </Link>
            </div>
            <SectionGrid items={HomeSections} signedIn={Boolean(user)} />
          </section>
        </div>
      </div>
    </Layout>
  );
}
