import { BookOpen, ChevronRight, X } from 'lucide-react';
import * as Dialog from '@radix-ui/react-dialog';
import { Button } from '../shell/kit/button';
import { cn } from '../shell/kit/cn';
import { coverClassName } from '../shell/kit/alertDialog';
import { useLanguage } from '../shell/language';

export interface ExplanationSheetProps {
  text: string | undefined;
  title: string;
  emptyText: string;
  onOpen: () => void;
  className?: string;
}

/** The explanation of the current question, sliding up from the bottom. */
export function ExplanationSheet({ text, title, emptyText, onOpen, className }: ExplanationSheetProps) {
  const body = text?.trim() ?? '';
  return (
    <Dialog.Root onOpenChange={(open) => open && onOpen()}>
      <Dialog.Trigger asChild>
        <Button
          variant="outline"
          size="sm"
          title={title}
          aria-label={title}
          className={cn('border-primary/40 text-primary hover:text-primary', className)}
        >
          <BookOpen />
          <span>{title}</span>
        </Button>
      </Dialog.Trigger>
      <Dialog.Portal>
        <Dialog.Overlay className={coverClassName} />
        <Dialog.Content
          aria-describedby={undefined}
          className="fixed inset-x-0 bottom-0 z-50 mx-auto w-full max-w-[36rem] rounded-t-2xl border bg-background shadow-lg data-[state=open]:animate-kit-slide-in-bottom data-[state=closed]:animate-kit-slide-out-bottom"
        >
          <div className="mx-auto mt-2 h-1.5 w-12 rounded-full bg-muted-foreground/30" />
          <div className="flex items-center gap-3 px-5 pt-3 pb-2">
            <span className="flex size-9 items-center justify-center rounded-lg bg-primary/10 text-primary">
              <BookOpen className="size-5" />
            </span>
            <span aria-hidden className="flex-1 text-lg font-semibold">
              {title}
            </span>
            <Dialog.Title className="sr-only">{title}</Dialog.Title>
            <Dialog.Close
              aria-label="Close"
              className="flex size-8 items-center justify-center rounded-full bg-muted hover:bg-accent"
            >
              <X className="size-4" />
            </Dialog.Close>
          </div>
          <div className="max-h-[min(58vh,26rem)] overflow-y-auto px-5 pb-6 whitespace-pre-line">
            {body ? body : <p className="text-muted-foreground">{emptyText}</p>}
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

export interface QuestionFooterProps {
  currentQuestion: number;
  totalQuestions: number;
  izoh: string | undefined;
  onNext: () => void;
  onIzohOpen: () => void;
}

export function QuestionFooter({ currentQuestion, totalQuestions, izoh, onNext, onIzohOpen }: QuestionFooterProps) {
  const { t } = useLanguage();
  return (
    <footer className="flex items-center justify-between gap-3 border-t bg-card px-3 py-2">
      {/* A sheet of its own for every position, so a move closes it. */}
      <ExplanationSheet
        key={currentQuestion}
        text={izoh}
        title={t('test.explanation')}
        emptyText={t('test.noExplanation')}
        onOpen={onIzohOpen}
      />
      <Button onClick={onNext} disabled={currentQuestion >= totalQuestions}>
        <span className="[@media(max-width:340px)]:hidden">{t('test.next')}</span>
        <ChevronRight />
      </Button>
    </footer>
  );
}
