// Penalty points of the practical driving-ground examination, in the current question language.
import { TriangleAlert } from 'lucide-react';
import { Layout } from '../frame/Layout';
import { PageHeader } from '../frame/PageHeader';
import { Card } from '../shell/kit/card';
import { cn } from '../shell/kit/cn';
import { useLanguage } from '../shell/language';
import { PageMeta } from '../shell/PageMeta';
import { penaltyLevels, type PenaltyLevelKey } from './avtodromJarimalari';

const levelColours: Record<PenaltyLevelKey, { text: string; dot: string; badge: string }> = {
  kichik: {
    text: 'text-amber-700 dark:text-amber-300',
    dot: 'bg-amber-500',
    badge: 'bg-amber-100 text-amber-900 dark:bg-amber-500/20 dark:text-amber-200',
  },
  orta: {
    text: 'text-orange-700 dark:text-orange-300',
    dot: 'bg-orange-500',
    badge: 'bg-orange-100 text-orange-900 dark:bg-orange-500/20 dark:text-orange-200',
  },
  qopol: {
    text: 'text-rose-700 dark:text-rose-300',
    dot: 'bg-rose-500',
    badge: 'bg-rose-100 text-rose-900 dark:bg-rose-500/20 dark:text-rose-200',
  },
};

export function Avtodrom() {
  const { t, questionLang } = useLanguage();
  const total = penaltyLevels.reduce((sum, level) => sum + level.items.length, 0);

  return (
    <Layout>
      <PageMeta
        title={t('seo.avtodrom.title')}
        description={t('seo.avtodrom.description')}
        keywords={t('seo.avtodrom.keywords')}
        path="/avtodrom"
      />
      <div className="mx-auto max-w-4xl px-5 py-8">
        <PageHeader
          title={t('pages.avtodromTitle')}
          description={`${t('pages.avtodromDesc')} ${total} ${t('pages.items')}`}
        />
        <div className="space-y-8">
          {penaltyLevels.map((level) => {
            const colours = levelColours[level.level];
            return (
              <section key={level.level} aria-label={level.title[questionLang]} className="space-y-3">
                <div className="flex items-center gap-2">
                  <span className={cn('h-2.5 w-2.5 rounded-full', colours.dot)} aria-hidden="true" />
                  <h2 className={cn('flex-1 text-lg font-semibold', colours.text)}>{level.title[questionLang]}</h2>
                  <span className="text-sm text-foreground/70">{`${level.items.length} ${t('pages.items')}`}</span>
                </div>
                <Card>
                  <ul className="divide-y">
                    {level.items.map((item) => (
                      <li key={item.no} className="flex items-start gap-3 px-4 py-3">
                        <span className="w-6 shrink-0 pt-0.5 text-right text-sm font-semibold text-muted-foreground tabular-nums">
                          {item.no}
                        </span>
                        <p className="flex-1 text-sm leading-relaxed">{item.text[questionLang]}</p>
                        <div className="flex shrink-0 flex-col items-end gap-1">
                          <span
                            className={cn(
                              'whitespace-nowrap rounded-full px-2.5 py-0.5 text-sm font-semibold tabular-nums',
                              colours.badge,
                            )}
                          >
                            {`${item.points} ${t('pages.points')}`}
                          </span>
                          {item.note && (
                            <span className="text-xs text-muted-foreground">{item.note[questionLang]}</span>
                          )}
                        </div>
                      </li>
                    ))}
                  </ul>
                </Card>
              </section>
            );
          })}
          <p className="flex items-start gap-2 text-sm text-foreground/70">
            <TriangleAlert className="mt-0.5 h-4 w-4 shrink-0 text-amber-600 dark:text-amber-400" aria-hidden="true" />
            {t('pages.avtodromNote')}
          </p>
        </div>
      </div>
    </Layout>
  );
}
