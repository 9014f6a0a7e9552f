import { CircleCheck, CircleX, Clock, House, RotateCcw, Trophy } from 'lucide-react';
import { Button } from '../shell/kit/button';
import { Card } from '../shell/kit/card';
import { cn } from '../shell/kit/cn';
import { useLanguage } from '../shell/language';
import { PASS_PERCENT, percentage } from './answerSheet';
import { formatClock } from './clock';

export interface TestResultsScreenProps {
  totalQuestions: number;
  correctAnswers: number;
  incorrectAnswers: number;
  timeTaken: number;
  /** The line under the heading: "Variant" and the number for a ticket, else the test's name. */
  subtitle: string;
  onBackToHome: () => void;
  onTryAgain: () => void;
}

export function TestResultsScreen({
  totalQuestions,
  correctAnswers,
  incorrectAnswers,
  timeTaken,
  subtitle,
  onBackToHome,
  onTryAgain,
}: TestResultsScreenProps) {
  const { t } = useLanguage();
  const percent = percentage(correctAnswers, totalQuestions);
  const passed = percent >= PASS_PERCENT;
  const tone = passed ? 'text-green-600 dark:text-green-400' : 'text-red-600 dark:text-red-400';
  return (
    <div className="fixed inset-0 flex items-center justify-center overflow-y-auto bg-background p-4 text-foreground">
      <Card className="w-full max-w-lg p-6 text-center">
        <div
          className={cn(
            'mx-auto flex size-16 items-center justify-center rounded-full text-white',
            passed ? 'bg-green-600' : 'bg-red-600',
          )}
        >
          <Trophy className="size-8" />
        </div>
        <h1 className="mt-4 text-2xl font-bold">{t('results.title')}</h1>
        <p className="mt-1 text-muted-foreground">{subtitle}</p>
        <div
          data-passed={passed}
          className={cn(
            'mt-5 rounded-xl p-5',
            passed ? 'bg-green-50 dark:bg-green-950/60' : 'bg-red-50 dark:bg-red-950/60',
          )}
        >
          <div className={cn('text-6xl font-extrabold tabular-nums', tone)}>{percent}%</div>
          <div className={cn('mt-1 text-lg font-semibold', tone)}>
            {passed ? t('results.passed') : t('results.failed')}
          </div>
        </div>
        <div className="mt-5 grid grid-cols-3 gap-2">
          <Tile
            icon={<CircleCheck className="size-5 text-green-600" />}
            value={String(correctAnswers)}
            label={t('results.correct')}
          />
          <Tile
            icon={<CircleX className="size-5 text-red-600" />}
            value={String(incorrectAnswers)}
            label={t('results.incorrect')}
          />
          <Tile
            icon={<Clock className="size-5 text-muted-foreground" />}
            value={formatClock(timeTaken)}
            label={t('results.timeTaken')}
          />
        </div>
        <div className="mt-6 flex flex-col gap-2 sm:flex-row">
          <Button variant="outline" className="flex-1" onClick={onBackToHome}>
            <House />
            Bosh sahifaga qaytish
          </Button>
          <Button className="flex-1" onClick={onTryAgain}>
            <RotateCcw />
            {t('results.tryAgain')}
          </Button>
        </div>
      </Card>
    </div>
  );
}

function Tile({ icon, value, label }: { icon: React.ReactNode; value: string; label: string }) {
  return (
    <div className="flex flex-col items-center gap-1 rounded-lg border bg-muted/40 p-3">
      {icon}
      <span className="text-xl font-bold tabular-nums">{value}</span>
      <span className="text-xs text-muted-foreground">{label}</span>
    </div>
  );
}
