// The 250 questions that learners of the service get wrong most often, in five
// blocks of 50 from the statistics file; a block starts as soon as it is picked.
import { useMemo, useState } from 'react';
import { ChevronRight, TriangleAlert } from 'lucide-react';
import { isObject } from '../../bank/toQuestions';
import type { DifficultQuestionGroup, DifficultQuestionStats } from '../../bank/types';
import { DIFFICULT_BLOCK_RESULT, TestInterfaceBase } from '../testFormsAndResults';
import { Layout } from '../../frame/Layout';
import { PageHeader } from '../../frame/PageHeader';
import { Skeleton } from '../../frame/skeleton';
import { Card, CardContent } from '../../shell/kit/card';
import { useLanguage } from '../../shell/language';
import { PageMeta } from '../../shell/PageMeta';
import { recordsForIds } from '../idPool';
import { fillPlaceholders } from './placeholders';
import { useLoad } from '../../shell/useLoad';

const STATS_FILE = '/data/qiyin-savollar.json';
const SECONDS_PER_QUESTION = 60;

const isWhole = (v: unknown): v is number => Number.isInteger(v);

/** A group with every field the rows and the blocks read: number, first and last rank, total and ids. */
function isGroup(g: unknown): g is DifficultQuestionGroup {
  return (
    isObject(g) &&
    [g.n, g.dan, g.gacha, g.jami].every(isWhole) &&
    Array.isArray(g.ids) &&
    g.ids.every((id) => typeof id === 'string')
  );
}

async function loadStats(): Promise<DifficultQuestionStats> {
  const response = await fetch(STATS_FILE);
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  const stats: unknown = await response.json();
  // The screen draws these fields as they are: a file with one it cannot read fails as a whole.
  if (!isObject(stats) || !Array.isArray(stats.guruhlar)) throw new Error('no groups');
  if (!isWhole(stats.guruhSoni) || !isWhole(stats.guruhHajmi)) throw new Error('no group counts');
  if (!stats.guruhlar.every(isGroup)) throw new Error('a malformed group');
  return stats as unknown as DifficultQuestionStats;
}

export function QiyinSavollar() {
  const { t, questionLang } = useLanguage();
  const [stats, setStats] = useState<DifficultQuestionStats | null>(null);
  const [failed, setFailed] = useState(false);
  const [block, setBlock] = useState<DifficultQuestionGroup | null>(null);

  useLoad(null, (isCurrent) =>
    loadStats().then(
      (loaded) => isCurrent() && setStats(loaded),
      () => isCurrent() && setFailed(true),
    ),
  );

  const poolProvider = useMemo(
    () => (block ? () => recordsForIds(block.ids, questionLang) : undefined),
    [block, questionLang],
  );

  if (block && poolProvider) {
    return (
      <TestInterfaceBase
        onExit={() => setBlock(null)}
        dataSource={`/qiyin/${block.n}`}
        testName={`${t('sections.qiyinSavollar')} ${block.dan}–${block.gacha}`}
        questionCount={block.ids.length}
        timeLimit={block.ids.length * SECONDS_PER_QUESTION}
        randomize={false}
        variant={DIFFICULT_BLOCK_RESULT}
        poolProvider={poolProvider}
      />
    );
  }

  const explained = fillPlaceholders(
    t('pages.qiyinSavollarQanday'),
    stats
      ? { s: stats.guruhSoni * stats.guruhHajmi, x: stats.guruhlar.reduce((sum, g) => sum + g.jami, 0) }
      : { s: '…', x: '…' },
  );

  let list;
  if (failed) {
    list = (
      <Card>
        <CardContent className="p-6 text-center text-muted-foreground">{t('pages.qiyinSavollarXato')}</CardContent>
      </Card>
    );
  } else if (!stats) {
    list = (
      <div role="status" aria-live="polite" className="space-y-3">
        <span className="sr-only">{t('pages.loading')}</span>
        {Array.from({ length: 5 }, (_, i) => (
          <Skeleton key={i} className="h-[4.5rem] w-full rounded-xl" />
        ))}
      </div>
    );
  } else {
    list = (
      <>
        <ul className="space-y-3">
          {stats.guruhlar.map((group) => (
            <li key={group.n}>
              <button
                type="button"
                onClick={() => setBlock(group)}
                className="group flex h-[4.5rem] w-full items-center gap-4 rounded-xl border bg-card px-4 text-left text-card-foreground shadow-sm transition-all hover:-translate-y-0.5 hover:border-primary hover:shadow-md focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2 focus-visible:ring-offset-background"
              >
                <span
                  aria-hidden="true"
                  className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-amber-100 font-bold text-amber-900 dark:bg-amber-500/20 dark:text-amber-200"
                >
                  {group.n}
                </span>
                <span className="min-w-0 flex-1">
                  <span className="block font-semibold">{`${group.dan}–${group.gacha}`}</span>
                  <span className="block text-sm text-muted-foreground">
                    {fillPlaceholders(t('pages.qiyinSavollarQator'), { n: group.ids.length, x: group.jami })}
                  </span>
                </span>
                <ChevronRight
                  aria-hidden="true"
                  className="h-5 w-5 shrink-0 text-muted-foreground transition-transform group-hover:translate-x-0.5"
                />
              </button>
            </li>
          ))}
        </ul>
        <p className="mt-4 flex items-start gap-2 text-xs text-muted-foreground">
          <TriangleAlert aria-hidden="true" className="mt-0.5 h-3.5 w-3.5 shrink-0" />
          {t('pages.qiyinSavollarIzoh')}
        </p>
      </>
    );
  }

  return (
    <Layout>
      <PageMeta
        title={t('seo.qiyinSavollar.title')}
        description={t('seo.qiyinSavollar.description')}
        keywords={t('seo.qiyinSavollar.keywords')}
        path="/qiyin-savollar"
        noIndex
      />
      <div className="mx-auto max-w-[48rem] px-5 py-8">
        <PageHeader title={t('sections.qiyinSavollar')} description={t('pages.qiyinSavollarDesc')} />
        <Card className="mb-6 border-l-4 border-l-amber-500">
          <CardContent className="p-4 text-sm">{explained}</CardContent>
        </Card>
        {list}
      </div>
    </Layout>
  );
}
