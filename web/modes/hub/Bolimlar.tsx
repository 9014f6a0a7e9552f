// The sections hub: the whole catalogue as a grid, with the counts of wrong
// and saved questions on their tiles while a learner is signed in.
import { useState } from 'react';
import { useAuth } from '../../account/AuthProvider';
import { countQuestionState } from '../../engine/questionState';
import { Layout } from '../../frame/Layout';
import { SectionCatalogue } from '../../shell/sections/sectionCatalogue';
import { SectionGrid } from '../../shell/sections/SectionGrid';
import { useLanguage } from '../../shell/language';
import { PageMeta } from '../../shell/PageMeta';
import { useLoad } from '../../shell/useLoad';

const NO_BADGES: Record<string, number> = {};

export function Bolimlar() {
  const { t } = useLanguage();
  const { user } = useAuth();
  const userId = user?.id ?? null;
  // Counts of the learner they were read for; no one else's show.
  const [counts, setCounts] = useState<{ userId: string; badges: Record<string, number> } | null>(null);

  useLoad(userId, async (isCurrent) => {
    if (!userId) return;
    const { wrong, saved } = await countQuestionState();
    if (!isCurrent()) return;
    const badges: Record<string, number> = {};
    if (wrong > 0) badges['/xatolarim'] = wrong;
    if (saved > 0) badges['/saqlangan'] = saved;
    setCounts({ userId, badges });
  });

  const badges = userId && counts?.userId === userId ? counts.badges : NO_BADGES;

  return (
    <Layout>
      <PageMeta
        title={t('seo.bolimlar.title')}
        description={t('seo.bolimlar.description')}
        keywords={t('seo.bolimlar.keywords')}
        path="/bolimlar"
      />
      <div className="mx-auto max-w-[64rem] px-5 py-8">
        <h1 className="mb-6 text-2xl font-bold tracking-tight">{t('pages.bolimlarTitle')}</h1>
        <SectionGrid items={SectionCatalogue} badges={badges} signedIn={Boolean(userId)} showDescription />
      </div>
    </Layout>
  );
}
