import { useSyncExternalStore } from 'react';
import { Check, Clock, Maximize, Minimize, SkipForward, X } from 'lucide-react';
import { Button } from '../shell/kit/button';
import { Card } from '../shell/kit/card';
import { cn } from '../shell/kit/cn';
import { ConfirmDialog } from '../shell/kit/confirmDialog';
import { useLanguage } from '../shell/language';
import { optionLook, type OptionLook } from './answerSheet';
import { formatClock } from './clock';
import { SaveQuestionButton } from './questionState';
import { ImageLightbox } from './review';
import type { FormRow } from './formsTable';
import { QuestionFooter } from './QuestionFooter';
import { QuestionGrid } from './QuestionGrid';
import type { TestRun } from './testRun';
import type { TestEngine } from './useTestEngine';

const filled: Record<OptionLook, string> = {
  correct: 'bg-green-600 text-white border-green-600 disabled:opacity-100',
  incorrect: 'bg-red-600 text-white border-red-600 disabled:opacity-100',
  default: 'bg-card text-card-foreground hover:bg-accent disabled:opacity-100',
};
const framed: Record<OptionLook, string> = {
  correct:
    'border-2 border-green-600 bg-green-50 text-green-800 dark:bg-green-950 dark:text-green-300 disabled:opacity-100',
  incorrect: 'border-2 border-red-600 bg-red-50 text-red-800 dark:bg-red-950 dark:text-red-300 disabled:opacity-100',
  default: 'bg-card text-card-foreground hover:bg-accent disabled:opacity-100',
};
const framedBadge: Record<OptionLook, string> = {
  correct: 'bg-green-600 text-white',
  incorrect: 'bg-red-600 text-white',
  default: 'bg-muted text-muted-foreground',
};

function Badge({ look, place, tint }: { look: OptionLook; place: number; tint: string }) {
  return (
    <span className={cn('flex size-8 shrink-0 items-center justify-center rounded-md text-xs font-bold', tint)}>
      {look === 'correct' ? (
        <Check className="size-4" />
      ) : look === 'incorrect' ? (
        <X className="size-4" />
      ) : (
        `F${place}`
      )}
    </span>
  );
}

/** The only part of the screen a tick draws again. */
function RemainingTime({ run }: { run: TestRun }) {
  return formatClock(useSyncExternalStore(run.subscribeClock, run.getRemaining));
}

export function TestScreen({ row, engine, onExit }: { row: FormRow; engine: TestEngine; onExit: () => void }) {
  const { t } = useLanguage();
  const { state, run } = engine;
  const n = state.questions.length;
  const question = state.questions[state.currentQuestion - 1];
  const revealed = state.revealedQuestions[state.currentQuestion] === true;
  const looks = row.framedOptions ? framed : filled;

  return (
    <div className="fixed inset-0 flex flex-col bg-background text-foreground">
      <header className="flex items-center gap-2 border-b bg-card px-3 py-2">
        <div className="flex min-w-0 flex-1 items-center gap-3">
          <h1 className="truncate text-base font-semibold md:text-lg">{row.title(t)}</h1>
          <span
            className="flex shrink-0 items-center gap-1 font-mono text-sm font-semibold tabular-nums"
            data-testid="clock"
          >
            <Clock className="size-4" />
            <RemainingTime run={run} />
          </span>
        </div>
        <div className="flex shrink-0 items-center gap-1.5">
          {row.saveButton && <SaveQuestionButton globalId={question.globalId} className="size-9 border p-0" />}
          <Button
            variant="ghost"
            size="sm"
            className={cn('size-9 border p-0', state.autoAdvance && 'bg-primary/10 text-primary border-primary')}
            title={state.autoAdvance ? "Avto-o'tish yoqilgan" : "Avto-o'tish o'chirilgan"}
            aria-pressed={state.autoAdvance}
            onClick={run.toggleAutoAdvance}
          >
            <SkipForward />
          </Button>
          {row.fullScreen && (
            <Button
              variant="ghost"
              size="sm"
              className="size-9 border p-0"
              title={state.inFullScreen ? 'Exit fullscreen' : 'Enter fullscreen'}
              onClick={run.toggleFullScreen}
            >
              {state.inFullScreen ? <Minimize /> : <Maximize />}
            </Button>
          )}
          <Button
            size="sm"
            className="bg-green-600 text-white hover:bg-green-700"
            onClick={() => run.setFinishDialogOpen(true)}
          >
            {t('test.finish')}
          </Button>
          <Button size="sm" className="bg-amber-500 text-white hover:bg-amber-600" onClick={onExit}>
            {t('test.exit')}
          </Button>
        </div>
      </header>

      <main className="flex-1 overflow-y-auto" {...engine.touch}>
        <div className="mx-auto flex w-full max-w-6xl flex-col gap-3 p-3 md:flex-row md:gap-5 md:p-5">
          <div className="flex min-w-0 flex-col gap-3 md:w-[60%] md:flex-none">
            {row.positionLine && (
              <p className="text-sm font-medium text-muted-foreground">
                {t('test.question')} {state.currentQuestion} / {n}
              </p>
            )}
            <Card className="p-4 text-base font-medium leading-relaxed md:text-lg">{question.text}</Card>
            {question.image && (
              <div className="md:hidden">
                <Picture url={question.image} row={row} onOpen={run.openPicture} />
              </div>
            )}
            <div className="flex flex-col gap-2">
              {question.answers.map((option, i) => {
                const look = optionLook(state, question, option.id);
                return (
                  <button
                    key={`${question.id}-${option.id}-${i}`}
                    type="button"
                    data-look={look}
                    disabled={revealed}
                    onClick={() => run.clickAnswer(option.id)}
                    className={cn(
                      'flex w-full items-center gap-3 rounded-lg border p-2.5 text-left text-sm transition-colors md:text-base',
                      looks[look],
                    )}
                  >
                    <Badge
                      look={look}
                      place={i + 1}
                      tint={
                        row.framedOptions
                          ? framedBadge[look]
                          : look === 'default'
                            ? 'bg-muted text-muted-foreground'
                            : 'bg-white/20'
                      }
                    />
                    <span>{option.text}</span>
                  </button>
                );
              })}
            </div>
          </div>
          {question.image && (
            <div className="hidden md:block md:w-[40%]">
              <div className="sticky top-0">
                <Picture url={question.image} row={row} onOpen={run.openPicture} />
              </div>
            </div>
          )}
        </div>
      </main>

      <QuestionGrid
        currentQuestion={state.currentQuestion}
        totalQuestions={n}
        answeredQuestions={state.selectedAnswers}
        correctAnswers={state.correctAnswers}
        onQuestionSelect={run.goTo}
        multiRow={row.multiRow}
      />
      <QuestionFooter
        currentQuestion={state.currentQuestion}
        totalQuestions={n}
        izoh={question.izoh}
        onNext={run.next}
        onIzohOpen={run.openExplanation}
      />

      <ConfirmDialog
        open={state.finishDialogOpen}
        onOpenChange={run.setFinishDialogOpen}
        title={t('test.finishConfirmTitle')}
        description={t('test.finishConfirmDescription')}
        cancelLabel={t('test.cancel')}
        confirmLabel={t('test.confirm')}
        onConfirm={run.finish}
      />
      <ImageLightbox imageUrl={state.pictureUrl} onClose={run.closePicture} />
    </div>
  );
}

function Picture({ url, row, onOpen }: { url: string; row: FormRow; onOpen: (url: string) => void }) {
  return (
    <Card className="overflow-hidden p-2">
      <button type="button" className="block w-full cursor-zoom-in" onClick={() => onOpen(url)}>
        <img
          src={url}
          alt="Question illustration"
          className={cn(
            'mx-auto rounded object-contain',
            row.widePicture
              ? 'max-w-[300px] md:max-w-full md:max-h-[60vh]'
              : 'max-w-[260px] max-h-48 md:max-w-full md:max-h-[calc(100vh-200px)]',
          )}
        />
      </button>
    </Card>
  );
}
