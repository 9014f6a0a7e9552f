// One question for reading outside a test: text, picture, every answer with
// the correct one marked, and its explanation folded away.
import { memo, type ReactNode } from 'react';
import type { TestQuestion } from '../../bank/types';
import { Card, CardContent } from '../../shell/kit/card';
import { cn } from '../../shell/kit/cn';
import { useLanguage } from '../../shell/language';
import { QuestionImage } from './QuestionImage';

export interface QuestionReviewCardProps {
  question: TestQuestion;
  /** Position in the caller's list, from 1. */
  index: number;
  onZoom: (imageUrl: string) => void;
  /** Drawn at the right of the head line (a save or remove button). */
  action?: ReactNode;
  showIzoh?: boolean;
}

// Joined once: a search draws up to 40 cards at a keystroke.
const answerRow = 'flex items-start gap-2 rounded-md border px-3 py-2 text-sm';
const answerLook = {
  correct: cn(
    answerRow,
    'border-green-600 bg-green-50 font-medium text-foreground dark:border-green-500 dark:bg-green-950/40',
  ),
  other: cn(answerRow, 'text-muted-foreground'),
};

// The icon set's circled check as plain markup: made once, with none of the icon component's work per card.
const rightMark = (
  <svg
    xmlns="http://www.w3.org/2000/svg"
    width="24"
    height="24"
    viewBox="0 0 24 24"
    fill="none"
    stroke="currentColor"
    strokeWidth="2"
    strokeLinecap="round"
    strokeLinejoin="round"
    role="img"
    aria-label="To'g'ri javob"
    className="mt-0.5 size-4 shrink-0 text-green-600 dark:text-green-500"
  >
    <circle cx="12" cy="12" r="10" />
    <path d="m16 9-5.5 5.5L8 12" />
  </svg>
);

/**
 * The picture and the answers: drawn again only for another question, so a
 * card that only moves in its list redraws its head line alone.
 */
const ReviewBody = memo(function ReviewBody({
  question,
  onZoom,
}: {
  question: TestQuestion;
  onZoom: (imageUrl: string) => void;
}) {
  const { image } = question;
  const answers = (
    <ul className="flex min-w-0 flex-1 flex-col gap-2">
      {question.answers.map((answer) => {
        const correct = answer.id === question.correctAnswer;
        return (
          <li key={answer.id} className={correct ? answerLook.correct : answerLook.other}>
            {correct && rightMark}
            <span>{answer.text}</span>
          </li>
        );
      })}
    </ul>
  );

  return (
    <div className="mt-4">
      {image ? (
        <div className="flex flex-col gap-4 lg:flex-row lg:items-start">
          <div className="lg:w-[46%] lg:shrink-0">
            <QuestionImage src={image} alt={question.text} onZoom={() => onZoom(image)} />
          </div>
          {answers}
        </div>
      ) : (
        answers
      )}
    </div>
  );
});

export function QuestionReviewCard({ question, index, onZoom, action, showIzoh = true }: QuestionReviewCardProps) {
  const { t } = useLanguage();
  const { izoh } = question;

  return (
    <Card>
      <CardContent className="p-4 md:p-5">
        <div className="flex items-start justify-between gap-3">
          <h2 className="text-base font-semibold leading-snug">
            <span className="text-muted-foreground">{index}.</span> {question.text}
          </h2>
          {action && <div className="shrink-0">{action}</div>}
        </div>

        <ReviewBody question={question} onZoom={onZoom} />

        {showIzoh && izoh && (
          // Keyed by the question so that a card drawn for another question starts closed.
          <details key={question.globalId ?? question.id} className="group mt-4 rounded-md border px-3 py-2">
            <summary className="cursor-pointer text-sm font-medium text-primary dark:text-[color-mix(in_oklab,var(--color-primary)_55%,white)]">
              {t('test.explanation')}
            </summary>
            <p className="mt-2 whitespace-pre-line text-sm text-muted-foreground">{izoh}</p>
          </details>
        )}
      </CardContent>
    </Card>
  );
}
