import { memo, useEffect, useRef } from 'react';
import { cn } from '../shell/kit/cn';

export interface QuestionGridProps {
  currentQuestion: number;
  totalQuestions: number;
  answeredQuestions: Record<number, number>;
  correctAnswers: Record<number, boolean>;
  onQuestionSelect: (position: number) => void;
  /** Wrap into rows that scroll up and down instead of one row scrolling sideways. */
  multiRow?: boolean;
}

export function gridColour(
  position: number,
  current: number,
  answered: Record<number, number>,
  correct: Record<number, boolean>,
) {
  if (position === current) return 'current';
  if (Object.hasOwn(answered, position)) return correct[position] === true ? 'right' : 'wrong';
  return 'open';
}

type GridLook = ReturnType<typeof gridColour>;

// Joined once: a grid can hold the 1,275 buttons of the whole bank.
const buttonBase =
  'h-8 min-w-8 md:min-w-9 shrink-0 rounded-md border px-1 text-sm font-semibold tabular-nums transition-colors';
const looks: Record<GridLook, string> = {
  current: cn(buttonBase, 'bg-primary text-primary-foreground border-primary'),
  right: cn(buttonBase, 'bg-green-600 text-white border-green-600'),
  wrong: cn(buttonBase, 'bg-red-600 text-white border-red-600'),
  open: cn(buttonBase, 'bg-muted text-muted-foreground border-border'),
};

/** One number; drawn again only when its colour changes. */
const GridButton = memo(function GridButton({
  position,
  look,
  onSelect,
}: {
  position: number;
  look: GridLook;
  onSelect: (position: number) => void;
}) {
  return (
    <button
      type="button"
      data-position={position}
      data-look={look}
      aria-current={look === 'current' ? 'step' : undefined}
      onClick={() => onSelect(position)}
      className={looks[look]}
    >
      {position}
    </button>
  );
});

/** Drawn again only when the position, the answers or the size change. */
export const QuestionGrid = memo(function QuestionGrid({
  currentQuestion,
  totalQuestions,
  answeredQuestions,
  correctAnswers,
  onQuestionSelect,
  multiRow = false,
}: QuestionGridProps) {
  const box = useRef<HTMLDivElement>(null);

  // The current button's centre comes to the grid's centre.
  useEffect(() => {
    const grid = box.current;
    const button = grid?.querySelector<HTMLElement>(`[data-position="${currentQuestion}"]`);
    if (!grid || !button || typeof grid.scrollTo !== 'function') return;
    if (multiRow)
      grid.scrollTo({ top: button.offsetTop + button.offsetHeight / 2 - grid.clientHeight / 2, behavior: 'smooth' });
    else grid.scrollTo({ left: button.offsetLeft + button.offsetWidth / 2 - grid.clientWidth / 2, behavior: 'smooth' });
  }, [currentQuestion, multiRow]);

  return (
    <nav
      ref={box}
      aria-label="Savollar"
      className={cn(
        'relative flex gap-1.5 px-3 py-2 border-t bg-card',
        multiRow
          ? 'flex-wrap overflow-y-auto max-h-[88px] md:max-h-[104px]'
          : 'overflow-x-auto [scrollbar-width:none] [&::-webkit-scrollbar]:hidden',
      )}
    >
      {Array.from({ length: totalQuestions }, (_, i) => i + 1).map((position) => (
        <GridButton
          key={position}
          position={position}
          look={gridColour(position, currentQuestion, answeredQuestions, correctAnswers)}
          onSelect={onQuestionSelect}
        />
      ))}
    </nav>
  );
});
