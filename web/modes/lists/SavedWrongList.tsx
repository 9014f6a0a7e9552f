// The learner's wrong or saved questions as review cards, read from the
// online question state each time the list opens. A load that a newer one
// (another learner, mode or language) or the list's closing overtakes is dropped.
import { useCallback, useState } from 'react';
import { Link } from 'react-router';
import { Bookmark, BookmarkX, CircleCheck, Loader2, Trash2, X, type LucideIcon } from 'lucide-react';
import { useAuth } from '../../account/AuthProvider';
import { toQuestions } from '../../bank/toQuestions';
import type { TestQuestion } from '../../bank/types';
import { clearWrong, fetchSavedIds, fetchWrongIds, SaveQuestionButton, toggleSaved } from '../../engine/questionState';
import { ImageLightbox, QuestionReviewCard } from '../../engine/review';
import { Skeleton } from '../../frame/skeleton';
import { Button } from '../../shell/kit/button';
import { Card, CardContent } from '../../shell/kit/card';
import { ConfirmDialog } from '../../shell/kit/confirmDialog';
import { useLanguage } from '../../shell/language';
import { toast } from '../../shell/toast';
import { recordsForIds } from '../idPool';
import { type ListMode, MAX_PLACEHOLDERS, placeholderCount, rememberListCount } from './listCount';
import { useLoad } from '../../shell/useLoad';

const LIST_LIMIT = 200;

const NO_QUESTIONS: TestQuestion[] = [];

type SetQuestions = (change: (list: TestQuestion[]) => TestQuestion[]) => void;

/** Loads the list for the signed-in learner, mode and language; nothing while signed out. */
function useListLoad(mode: ListMode) {
  const { questionLang } = useLanguage();
  const { user } = useAuth();
  const userId = user?.id ?? null;
  // What a load brings is kept with the learner, mode and language it was made for;
  // while the current ones have nothing yet, the list is loading.
  const loadKey = userId ? `${userId}\n${mode}\n${questionLang}` : null;
  const [loaded, setLoaded] = useState<{ key: string; questions: TestQuestion[] } | null>(null);
  const [arrived, setArrived] = useState<{ key: string; count: number } | null>(null);

  // The key holds the mode and language, so a change of either loads again.
  useLoad(loadKey, async (isCurrent) => {
    if (!loadKey) return;
    const ids = await (mode === 'wrong' ? fetchWrongIds(LIST_LIMIT) : fetchSavedIds(LIST_LIMIT));
    if (!isCurrent()) return;
    rememberListCount(mode, ids.length);
    setArrived({ key: loadKey, count: ids.length });
    const records = await recordsForIds(ids, questionLang);
    if (!isCurrent()) return;
    setLoaded({ key: loadKey, questions: toQuestions(records, questionLang, '/images/') });
  });

  const setQuestions: SetQuestions = (change) =>
    setLoaded((prev) => (prev ? { ...prev, questions: change(prev.questions) } : prev));
  return {
    signedIn: userId !== null,
    loading: loadKey !== null && loaded?.key !== loadKey,
    questions: loaded?.key === loadKey ? loaded.questions : NO_QUESTIONS,
    // The remembered size of the last load until this load knows its own.
    placeholders: arrived?.key === loadKey ? Math.min(arrived.count, MAX_PLACEHOLDERS) : placeholderCount(mode),
    setQuestions,
  };
}

/** Removing cards: one saved or wrong question, or every wrong one at once. */
function useListChanges(setQuestions: SetQuestions) {
  const { t } = useLanguage();
  const [busyId, setBusyId] = useState<string | null>(null);
  const [clearing, setClearing] = useState(false);
  const [confirmOpen, setConfirmOpen] = useState(false);

  const drop = (globalId: string) => setQuestions((list) => list.filter((q) => q.globalId !== globalId));

  const unsave = async (globalId: string) => {
    setBusyId(globalId);
    // Only a confirmed "no longer saved" takes the card away; a failure leaves it quietly.
    if ((await toggleSaved(globalId)) === false) drop(globalId);
    setBusyId(null);
  };

  const clearOne = async (globalId: string) => {
    setBusyId(globalId);
    if (await clearWrong(globalId)) drop(globalId);
    else toast.error(t('pages.clearFailed'));
    setBusyId(null);
  };

  const clearAll = async () => {
    setConfirmOpen(false);
    setClearing(true);
    if (await clearWrong()) {
      setQuestions(() => []);
      toast.success(t('pages.clearAllDone'));
    } else {
      toast.error(t('pages.clearFailed'));
    }
    setClearing(false);
  };

  return { busyId, clearing, confirmOpen, setConfirmOpen, unsave, clearOne, clearAll };
}

export function SavedWrongList({ mode }: { mode: ListMode }) {
  const { t } = useLanguage();
  const { signedIn, loading, questions, placeholders, setQuestions } = useListLoad(mode);
  const { busyId, clearing, confirmOpen, setConfirmOpen, unsave, clearOne, clearAll } = useListChanges(setQuestions);
  const [zoomed, setZoomed] = useState<string | null>(null);
  const closeZoom = useCallback(() => setZoomed(null), []);

  if (!signedIn) return <SignInPrompt />;
  if (loading) return <ListPlaceholders count={placeholders} />;
  if (questions.length === 0) return <EmptyList mode={mode} />;

  const actionOf = (question: TestQuestion) => {
    const id = question.globalId;
    if (!id) return <SaveQuestionButton globalId={id} />;
    const busy = busyId === id;
    if (mode === 'saved')
      return (
        <RowActionButton
          label={t('pages.unsaveQuestion')}
          icon={BookmarkX}
          busy={busy}
          onClick={() => void unsave(id)}
        />
      );
    return (
      <div className="flex items-center gap-1">
        <SaveQuestionButton globalId={id} />
        <RowActionButton
          label={t('pages.clearOne')}
          title={t('pages.clearOne')}
          icon={X}
          busy={busy}
          onClick={() => void clearOne(id)}
        />
      </div>
    );
  };

  return (
    <>
      <div className="mb-4 flex items-center justify-between gap-4">
        <p className="text-sm font-medium text-muted-foreground">{`${questions.length} ${t('pages.questionsCount')}`}</p>
        {mode === 'wrong' ? (
          <Button type="button" variant="outline" size="sm" disabled={clearing} onClick={() => setConfirmOpen(true)}>
            {clearing ? <Loader2 aria-hidden="true" className="animate-spin" /> : <Trash2 aria-hidden="true" />}
            {t('pages.clearAll')}
          </Button>
        ) : null}
      </div>
      <ol className="space-y-4">
        {questions.map((question, i) => (
          <li key={`${question.globalId ?? ''}:${i}`}>
            <QuestionReviewCard question={question} index={i + 1} onZoom={setZoomed} action={actionOf(question)} />
          </li>
        ))}
      </ol>
      <ConfirmDialog
        open={confirmOpen}
        onOpenChange={setConfirmOpen}
        title={t('pages.clearAllTitle')}
        description={t('pages.clearAllDesc')}
        cancelLabel={t('test.cancel')}
        confirmLabel={t('pages.clearAll')}
        onConfirm={() => void clearAll()}
      />
      <ImageLightbox imageUrl={zoomed} onClose={closeZoom} />
    </>
  );
}

function SignInPrompt() {
  const { t } = useLanguage();
  return (
    <Card>
      <CardContent className="flex flex-col items-center gap-4 p-8 text-center">
        <p className="text-muted-foreground">{t('pages.signInRequired')}</p>
        <Button asChild>
          <Link to="/auth">{t('pages.signIn')}</Link>
        </Button>
      </CardContent>
    </Card>
  );
}

function ListPlaceholders({ count }: { count: number }) {
  const { t } = useLanguage();
  return (
    <div role="status" aria-live="polite" className="space-y-4">
      <span className="sr-only">{t('pages.loading')}</span>
      {Array.from({ length: count }, (_, i) => (
        <Card key={i} aria-hidden="true">
          <CardContent className="space-y-3 p-4 md:p-5">
            <Skeleton className="h-4 w-24" />
            <Skeleton className="h-4 w-full" />
            <Skeleton className="h-4 w-3/4" />
            <Skeleton className="h-40 w-full" />
            <Skeleton className="h-10 w-full" />
            <Skeleton className="h-10 w-full" />
          </CardContent>
        </Card>
      ))}
    </div>
  );
}

function EmptyList({ mode }: { mode: ListMode }) {
  const { t } = useLanguage();
  const Icon = mode === 'wrong' ? CircleCheck : Bookmark;
  return (
    <Card>
      <CardContent className="flex flex-col items-center gap-2 p-10 text-center">
        <Icon aria-hidden="true" className="mb-2 h-12 w-12 text-primary dark:text-foreground" />
        <p className="text-lg font-semibold">{t(mode === 'wrong' ? 'pages.xatolarimEmpty' : 'pages.saqlanganEmpty')}</p>
        <p className="text-sm text-muted-foreground">
          {t(mode === 'wrong' ? 'pages.xatolarimEmptyHint' : 'pages.saqlanganEmptyHint')}
        </p>
        <Button asChild className="mt-4">
          <Link to="/test-ishlash">{t('pages.startTest')}</Link>
        </Button>
      </CardContent>
    </Card>
  );
}

/** A question's own list action: its icon, or a turning wheel while the action runs. */
function RowActionButton({
  label,
  title,
  icon: Icon,
  busy,
  onClick,
}: {
  label: string;
  title?: string;
  icon: LucideIcon;
  busy: boolean;
  onClick: () => void;
}) {
  return (
    <Button type="button" variant="ghost" size="sm" aria-label={label} title={title} disabled={busy} onClick={onClick}>
      {busy ? <Loader2 aria-hidden="true" className="animate-spin" /> : <Icon aria-hidden="true" />}
    </Button>
  );
}
