// One memorisation topic: its groups of labelled figures, values shown exactly as written.
import { useEffect } from 'react';
import { useNavigate, useParams } from 'react-router';
import { Info } from 'lucide-react';
import { Layout } from '../frame/Layout';
import { PageHeader } from '../frame/PageHeader';
import { accentClasses } from '../shell/sections/sectionCatalogue';
import { Card } from '../shell/kit/card';
import { cn } from '../shell/kit/cn';
import { useLanguage } from '../shell/language';
import { PageMeta } from '../shell/PageMeta';
import { memoriseIcons, valueBadgeClasses } from './memoriseLook';
import { yodlashRaqamlari } from './yodlashRaqamlari';

export function YodlashKerakMavzu() {
  const { mavzu } = useParams();
  const navigate = useNavigate();
  const { t, questionLang } = useLanguage();
  const topic = yodlashRaqamlari.find((entry) => entry.id === mavzu);

  useEffect(() => {
    // A wrong address must not stay in the history.
    if (!topic) navigate('/yodlash-kerak', { replace: true });
  }, [topic, navigate]);

  if (!topic) return null;
  const Icon = memoriseIcons[topic.icon];
  const title = topic.title[questionLang];

  return (
    <Layout>
      <PageMeta
        title={`${title} — ${t('sections.yodlashKerak')}`}
        description={topic.subtitle.oz}
        path={`/yodlash-kerak/${topic.id}`}
      />
      <div className="mx-auto max-w-4xl px-5 py-8">
        <PageHeader
          title={title}
          description={topic.subtitle[questionLang]}
          fallback="/yodlash-kerak"
          action={
            <span className={cn('flex h-11 w-11 items-center justify-center rounded-xl', accentClasses[topic.accent])}>
              <Icon className="h-5 w-5" aria-hidden="true" />
            </span>
          }
        />
        <div className="space-y-6">
          {topic.groups.map((group) => (
            <section key={group.heading.oz} aria-label={group.heading[questionLang]} className="space-y-3">
              <h2 className="text-lg font-semibold">{group.heading[questionLang]}</h2>
              <Card>
                <ul className="divide-y">
                  {group.rows.map((row, index) => (
                    <li key={index} className="flex items-center justify-between gap-4 px-4 py-3">
                      <span className="text-sm">{row.label[questionLang]}</span>
                      <span
                        className={cn(
                          'shrink-0 whitespace-nowrap rounded-full px-3 py-1 text-sm font-semibold tabular-nums',
                          valueBadgeClasses[topic.accent],
                        )}
                      >
                        {`${row.value} ${row.unit[questionLang]}`}
                      </span>
                    </li>
                  ))}
                </ul>
              </Card>
            </section>
          ))}
        </div>
        <p className="mt-6 flex items-start gap-2 text-sm text-foreground/70">
          <Info className="mt-0.5 h-4 w-4 shrink-0" aria-hidden="true" />
          {t('pages.yodlashKerakNote')}
        </p>
      </div>
    </Layout>
  );
}
