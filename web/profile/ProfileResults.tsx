import { CheckCircle2, Clock, Trophy, XCircle, type LucideIcon } from 'lucide-react';
import {
  formatDuration,
  formatResultDate,
  isGoodResult,
  type ProfileResultRow,
  resultPercent,
} from '../account/profileData';
import { Button } from '../shell/kit/button';
import { Card, CardContent, CardHeader } from '../shell/kit/card';
import { cn } from '../shell/kit/cn';
import { Spinner } from '../shell/kit/spinner';
import { SectionTitle } from './SectionTitle';

/** The four tiles: results read, result numbers with a best row, right and wrong answers. */
export function ResultTiles({ rows, best }: { rows: ProfileResultRow[]; best: ProfileResultRow[] }) {
  const correct = rows.reduce((sum, row) => sum + row.correct_answers, 0);
  const wrong = rows.reduce((sum, row) => sum + row.total_questions - row.correct_answers, 0);
  return (
    <div className="grid grid-cols-2 gap-4 md:grid-cols-4">
      <Tile icon={Trophy} iconClass="text-amber-600 dark:text-amber-400" label="Jami testlar" value={rows.length} />
      <Tile
        icon={CheckCircle2}
        iconClass="text-emerald-600 dark:text-emerald-400"
        label="Variantlar"
        value={best.length}
      />
      <Tile
        icon={CheckCircle2}
        iconClass="text-emerald-600 dark:text-emerald-400"
        label="To'g'ri javoblar"
        value={correct}
      />
      <Tile icon={XCircle} iconClass="text-red-600 dark:text-red-400" label="Noto'g'ri javoblar" value={wrong} />
    </div>
  );
}

/** The card of the best row per result number, or its empty state. */
export function BestResults({
  loading,
  best,
  onStart,
}: {
  loading: boolean;
  best: ProfileResultRow[];
  onStart: () => void;
}) {
  return (
    <Card>
      <CardHeader>
        <SectionTitle icon={Trophy} iconClass="text-amber-600 dark:text-amber-400">
          Variant bo'yicha eng yaxshi natijalar
        </SectionTitle>
      </CardHeader>
      <CardContent>
        {loading ? (
          <Spinner className="py-10" />
        ) : best.length === 0 ? (
          <div className="flex flex-col items-center gap-3 py-8 text-center">
            <Trophy className="h-16 w-16 text-muted-foreground/30" aria-hidden="true" />
            <p className="text-muted-foreground">Hali test natijalaringiz yo'q</p>
            <Button variant="outline" onClick={onStart}>
              Testni boshlash
            </Button>
          </div>
        ) : (
          <ul className="divide-y" aria-label="Variant bo'yicha eng yaxshi natijalar">
            {best.map((row) => (
              <BestRow key={row.variant} row={row} />
            ))}
          </ul>
        )}
      </CardContent>
    </Card>
  );
}

function Tile({
  icon: Icon,
  iconClass,
  label,
  value,
}: {
  icon: LucideIcon;
  iconClass: string;
  label: string;
  value: number;
}) {
  return (
    <Card className="p-4">
      <div className="flex items-center gap-2 text-sm text-muted-foreground">
        <Icon className={cn('h-4 w-4', iconClass)} aria-hidden="true" />
        {label}
      </div>
      <p className="mt-2 text-2xl font-bold tabular-nums">{value}</p>
    </Card>
  );
}

function BestRow({ row }: { row: ProfileResultRow }) {
  const percent = resultPercent(row.correct_answers, row.total_questions);
  const good = isGoodResult(percent);
  const tone = good ? 'text-emerald-700 dark:text-emerald-400' : 'text-red-700 dark:text-red-400';
  return (
    <li className="flex items-center gap-4 py-3" data-good={good}>
      <span
        className={cn(
          'flex h-10 w-10 shrink-0 items-center justify-center rounded-full text-sm font-bold tabular-nums',
          good
            ? 'bg-emerald-100 text-emerald-800 dark:bg-emerald-500/20 dark:text-emerald-300'
            : 'bg-red-100 text-red-800 dark:bg-red-500/20 dark:text-red-300',
        )}
      >
        {row.variant}
      </span>
      <div className="min-w-0 flex-1">
        <p className="font-medium">{`Variant ${row.variant}`}</p>
        <p className="flex items-center gap-3 text-sm text-muted-foreground">
          <span className="flex items-center gap-1">
            <Clock className="h-3.5 w-3.5" aria-hidden="true" />
            {formatDuration(row.time_taken_seconds)}
          </span>
          <span>{formatResultDate(row.completed_at)}</span>
        </p>
      </div>
      <div className="text-right">
        <p className={cn('font-bold tabular-nums', tone)}>{`${row.correct_answers} / ${row.total_questions}`}</p>
        <p className={cn('text-sm tabular-nums', tone)}>{`${percent}%`}</p>
      </div>
    </li>
  );
}
