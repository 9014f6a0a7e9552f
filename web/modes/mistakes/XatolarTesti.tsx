// The mistakes test: at most 20 questions the signed-in learner has answered
// wrong most often, run on the engine's base form.
import { useMemo, useState } from 'react';
import { Link } from 'react-router';
import { CircleAlert, CircleCheck, Loader2, Play } from 'lucide-react';
import { useAuth } from '../../account/AuthProvider';
import { fetchWrongIds } from '../../engine/questionState';
import { MISTAKES_TEST_RESULT, TestInterfaceBase } from '../testFormsAndResults';
import { Layout } from '../../frame/Layout';
import { PageHeader } from '../../frame/PageHeader';
import { Button } from '../../shell/kit/button';
import { Card, CardContent } from '../../shell/kit/card';
import { useLanguage } from '../../shell/language';
import { PageMeta } from '../../shell/PageMeta';
import { recordsForIds } from '../idPool';
import { useLoad } from '../../shell/useLoad';

const MISTAKES_LIMIT = 20;
export const MISTAKES_TIME_LIMIT = 1200;

const NO_IDS: string[] = [];

export function XatolarTesti() {
  const { t, questionLang } = useLanguage();
  const { user } = useAuth();
  const userId = user?.id ?? null;
  const [list, setList] = useState<string[] | null>(null);
  const [started, setStarted] = useState(false);
  // Signing out empties the list; after that the list shown stays until the next read arrives.
  const [listUser, setListUser] = useState(userId);
  if (listUser !== userId) {
    setListUser(userId);
    if (!userId) setList([]);
  }

  useLoad(userId, async (isCurrent) => {
    if (!userId) return;
    const ids = await fetchWrongIds(MISTAKES_LIMIT);
    if (isCurrent()) setList(ids);
  });
  const ids = userId ? list : NO_IDS;

  // The test asks for the list again when it loads; a new language makes it reload.
  const poolProvider = useMemo(
    () => async () => recordsForIds(await fetchWrongIds(MISTAKES_LIMIT), questionLang),
    [questionLang],
  );

  if (started) {
    return (
      <TestInterfaceBase
        onExit={() => setStarted(false)}
        dataSource="/mistakes"
        testName={t('sections.xatolarTesti')}
        questionCount={MISTAKES_LIMIT}
        timeLimit={MISTAKES_TIME_LIMIT}
        randomize={false}
        variant={MISTAKES_TEST_RESULT}
        poolProvider={poolProvider}
      />
    );
  }

  let body;
  if (!userId) {
    body = (
      <>
        <p className="text-muted-foreground">{t('pages.signInRequired')}</p>
        <Button asChild>
          <Link to="/auth">{t('pages.signIn')}</Link>
        </Button>
      </>
    );
  } else if (ids === null) {
    body = (
      <div role="status" className="flex justify-center py-6">
        <Loader2 aria-hidden="true" className="h-8 w-8 animate-spin text-muted-foreground" />
        <span className="sr-only">{t('pages.loading')}</span>
      </div>
    );
  } else if (ids.length === 0) {
    body = (
      <>
        <CircleCheck aria-hidden="true" className="h-12 w-12 text-primary dark:text-foreground" />
        <p className="text-lg font-semibold">{t('pages.mistakesEmpty')}</p>
        <p className="text-sm text-muted-foreground">{t('pages.mistakesEmptyHint')}</p>
        <Button asChild className="mt-2">
          <Link to="/test-ishlash">{t('pages.startTest')}</Link>
        </Button>
      </>
    );
  } else {
    body = (
      <>
        <CircleAlert aria-hidden="true" className="h-12 w-12 text-rose-600 dark:text-rose-400" />
        <p className="text-2xl font-bold">{`${ids.length} ${t('pages.questionsCount')}`}</p>
        <p className="text-sm text-muted-foreground">{t('pages.mistakesFrom')}</p>
        <Button type="button" size="lg" className="mt-2" onClick={() => setStarted(true)}>
          <Play aria-hidden="true" />
          {t('pages.mistakesStart')}
        </Button>
        <p className="text-xs text-muted-foreground">{t('pages.mistakesNote')}</p>
      </>
    );
  }

  return (
    <Layout>
      <PageMeta
        title={t('sections.xatolarTesti')}
        description="Xato javob bergan savollaringizdan test tuzing va ularni mustahkamlang."
        path="/xatolar-testi"
        noIndex
      />
      <div className="mx-auto max-w-[42rem] px-5 py-8">
        <PageHeader title={t('sections.xatolarTesti')} description={t('pages.mistakesDesc')} />
        <Card>
          <CardContent className="flex flex-col items-center gap-3 p-8 text-center">{body}</CardContent>
        </Card>
      </div>
    </Layout>
  );
}
