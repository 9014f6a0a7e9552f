// List of the memorisation topics, each leading to its table of figures.
import { Link } from 'react-router';
import { ChevronRight, Info } from 'lucide-react';
import { Layout } from '../frame/Layout';
import { PageHeader } from '../frame/PageHeader';
import { accentClasses } from '../shell/sections/sectionCatalogue';
import { Card } from '../shell/kit/card';
import { cn } from '../shell/kit/cn';
import { useLanguage } from '../shell/language';
import { PageMeta } from '../shell/PageMeta';
import { memoriseIcons } from './memoriseLook';
import { yodlashRaqamlari } from './yodlashRaqamlari';

export function YodlashKerak() {
  const { t, questionLang } = useLanguage();
  return (
    <Layout>
      <PageMeta
        title={t('seo.yodlashKerak.title')}
        description={t('seo.yodlashKerak.description')}
        keywords={t('seo.yodlashKerak.keywords')}
        path="/yodlash-kerak"
      />
      <div className="mx-auto max-w-4xl px-5 py-8">
        <PageHeader title={t('sections.yodlashKerak')} description={t('pages.yodlashKerakDesc')} />
        <Card>
          <ul className="divide-y">
            {yodlashRaqamlari.map((topic) => {
              const Icon = memoriseIcons[topic.icon];
              const rows = topic.groups.reduce((sum, group) => sum + group.rows.length, 0);
              return (
                <li key={topic.id}>
                  <Link
                    to={`/yodlash-kerak/${topic.id}`}
                    className="flex items-center gap-4 px-4 py-3 hover:bg-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-inset focus-visible:ring-ring"
                  >
                    <span
                      className={cn(
                        'flex h-11 w-11 shrink-0 items-center justify-center rounded-xl',
                        accentClasses[topic.accent],
                      )}
                    >
                      <Icon className="h-5 w-5" aria-hidden="true" />
                    </span>
                    <span className="min-w-0 flex-1">
                      <span className="block truncate font-semibold">{topic.title[questionLang]}</span>
                      <span className="block truncate text-sm text-muted-foreground">
                        {topic.subtitle[questionLang]}
                      </span>
                    </span>
                    <span className="shrink-0 text-sm text-muted-foreground tabular-nums">{`${rows} ${t('pages.items')}`}</span>
                    <ChevronRight className="h-4 w-4 shrink-0 text-muted-foreground" aria-hidden="true" />
                  </Link>
                </li>
              );
            })}
          </ul>
        </Card>
        <p className="mt-6 flex items-start gap-2 text-sm text-foreground/70">
          <Info className="mt-0.5 h-4 w-4 shrink-0" aria-hidden="true" />
          {t('pages.yodlashKerakNote')}
        </p>
      </div>
    </Layout>
  );
}
