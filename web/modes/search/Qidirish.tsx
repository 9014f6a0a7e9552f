// Search: plain text over every question of the bank in the current question
// language. The list follows the typing at a lower priority, so the input
// stays smooth while a keystroke filters the whole bank.
import { memo, useCallback, useDeferredValue, useEffect, useMemo, useState } from 'react';
import { Search, X } from 'lucide-react';
import { corpusLanguage, loadCorpus } from '../../bank/corpus';
import { toQuestions } from '../../bank/toQuestions';
import type { TestQuestion } from '../../bank/types';
import { SaveQuestionButton } from '../../engine/questionState';
import { ImageLightbox, QuestionReviewCard } from '../../engine/review';
import { Layout } from '../../frame/Layout';
import { PageHeader } from '../../frame/PageHeader';
import { Card, CardContent } from '../../shell/kit/card';
import { Input } from '../../shell/kit/input';
import { useLanguage } from '../../shell/language';
import { PageMeta } from '../../shell/PageMeta';
import { SEARCH_MIN_CHARS, type SearchEntry, searchEntries, searchQuestions, searchQuery } from './searchFilter';
import { useLoad } from '../../shell/useLoad';
import { afterNextPaint } from '../../shell/afterPaint';

const NO_ENTRIES: SearchEntry[] = [];

export function Qidirish() {
  const { t, questionLang } = useLanguage();
  // The bank of the language it was loaded for; another language means loading.
  const [loaded, setLoaded] = useState<{ lang: string; entries: SearchEntry[] } | null>(null);

  useLoad(questionLang, async (isCurrent) => {
    const corpus = await loadCorpus(corpusLanguage(questionLang));
    if (!isCurrent()) return;
    setLoaded({
      lang: questionLang,
      entries: searchEntries(toQuestions([...corpus.values()], questionLang, '/images/')),
    });
  });

  const loading = loaded?.lang !== questionLang;
  const entries = loading ? NO_ENTRIES : loaded.entries;

  return (
    <Layout>
      <PageMeta
        title={t('seo.qidirish.title')}
        description={t('seo.qidirish.description')}
        keywords={t('seo.qidirish.keywords')}
        path="/qidirish"
        noIndex
      />
      <div className="mx-auto max-w-[56rem] px-5 py-8">
        <PageHeader
          title={t('sections.qidirish')}
          description={loading ? undefined : `${entries.length} ${t('pages.searchIn')}`}
        />
        <SearchPanel entries={entries} loading={loading} />
      </div>
    </Layout>
  );
}

/** The input, what shows below it and the picture viewer: a keystroke redraws these, never the page frame. */
function SearchPanel({ entries, loading }: { entries: SearchEntry[]; loading: boolean }) {
  const { t } = useLanguage();
  const [input, setInput] = useState('');
  const [zoomed, setZoomed] = useState<string | null>(null);
  const closeZoom = useCallback(() => setZoomed(null), []);

  // What shows below the input follows the query whose results are ready, so
  // a keystroke never shows another query's message in between.
  const deferredInput = useDeferredValue(input);
  const result = useMemo(() => searchQuestions(entries, deferredInput), [entries, deferredInput]);
  const trimmed = deferredInput.trim();

  let below;
  if (loading) {
    below = (
      <p role="status" className="py-8 text-center text-sm text-muted-foreground">
        {t('pages.searchLoading')}
      </p>
    );
  } else if (trimmed.length === 0) {
    below = (
      <Card>
        <CardContent className="flex flex-col items-center gap-2 p-10 text-center">
          <Search aria-hidden="true" className="mb-2 h-10 w-10 text-muted-foreground" />
          <p className="font-semibold">{t('pages.searchStart')}</p>
          <p className="text-sm text-muted-foreground">{t('pages.searchStartHint')}</p>
        </CardContent>
      </Card>
    );
  } else if (searchQuery(deferredInput).length < SEARCH_MIN_CHARS) {
    below = <p className="py-8 text-center text-sm text-muted-foreground">{t('pages.searchMinChars')}</p>;
  } else if (result.questions.length === 0) {
    below = (
      <Card>
        <CardContent className="flex flex-col items-center gap-2 p-10 text-center">
          <p className="font-semibold">{t('pages.searchNotFound')}</p>
          <p className="text-sm text-muted-foreground">{t('pages.searchNotFoundHint')}</p>
        </CardContent>
      </Card>
    );
  } else {
    below = (
      <>
        <p role="status" aria-live="polite" className="mb-3 text-sm font-medium text-muted-foreground">
          {`${result.questions.length}${result.more ? '+' : ''} ${t('pages.searchResults')}`}
        </p>
        <ResultList questions={result.questions} onZoom={setZoomed} />
      </>
    );
  }

  return (
    <>
      <div className="relative mb-6">
        <Search
          aria-hidden="true"
          className="pointer-events-none absolute left-3 top-1/2 h-4 w-4 -translate-y-1/2 text-muted-foreground"
        />
        <Input
          type="search"
          value={input}
          onChange={(event) => setInput(event.target.value)}
          placeholder={t('pages.searchPlaceholder')}
          aria-label={t('sections.qidirish')}
          autoComplete="off"
          className="h-11 pl-9 pr-10 [&::-webkit-search-cancel-button]:hidden"
        />
        {input !== '' ? (
          <button
            type="button"
            aria-label={t('pages.clear')}
            title={t('pages.clear')}
            onClick={() => setInput('')}
            className="absolute right-2 top-1/2 flex h-7 w-7 -translate-y-1/2 items-center justify-center rounded-md text-muted-foreground hover:bg-accent hover:text-accent-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
          >
            <X aria-hidden="true" className="h-4 w-4" />
          </button>
        ) : null}
      </div>
      {below}
      <ImageLightbox imageUrl={zoomed} onClose={closeZoom} />
    </>
  );
}

/** Cards a list that appears draws at once; the rest follow once they are on screen. */
const FIRST_CARDS = 5;

/**
 * Redrawn only when the results change, not on every keystroke. A list that
 * appears where none was draws its first cards in the frame of the keystroke
 * and the others right after that frame is painted.
 */
const ResultList = memo(function ResultList({
  questions,
  onZoom,
}: {
  questions: TestQuestion[];
  onZoom: (url: string) => void;
}) {
  const [whole, setWhole] = useState(false);
  useEffect(() => (whole ? undefined : afterNextPaint(() => setWhole(true))), [whole]);
  const shown = whole ? questions : questions.slice(0, FIRST_CARDS);

  return (
    <ol className="space-y-4">
      {shown.map((question, i) => (
        // Keyed by the place in the bank: a card that stays among the results keeps its element.
        <ResultItem key={question.id} question={question} index={i + 1} onZoom={onZoom} />
      ))}
    </ol>
  );
});

/**
 * A card that keeps its place between two keystrokes is not drawn again; one
 * that only moves redraws its number. Cards out of view are not laid out or
 * painted until they come near it.
 */
const ResultItem = memo(function ResultItem({
  question,
  index,
  onZoom,
}: {
  question: TestQuestion;
  index: number;
  onZoom: (url: string) => void;
}) {
  return (
    <li className="[content-visibility:auto] [contain-intrinsic-size:auto_22rem]">
      <QuestionReviewCard
        question={question}
        index={index}
        showIzoh={false}
        onZoom={onZoom}
        action={<SaveQuestionButton globalId={question.globalId} />}
      />
    </li>
  );
});
