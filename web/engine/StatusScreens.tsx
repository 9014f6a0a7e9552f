import { Button } from '../shell/kit/button';
import { Card } from '../shell/kit/card';
import { translate, useLanguage } from '../shell/language';

export function LoadingScreen({ label }: { label: string }) {
  const { t } = useLanguage();
  return (
    <div
      role="status"
      aria-busy="true"
      className="fixed inset-0 flex flex-col items-center justify-center gap-3 bg-background text-foreground"
    >
      <div className="size-10 animate-spin rounded-full border-4 border-primary/20 border-t-primary md:size-12" />
      <p className="text-muted-foreground">
        {label} {t('test.loading')}
      </p>
    </div>
  );
}

/** The error screen when `error` is given, else the empty screen. */
export function ProblemScreen({ error, onExit }: { error: string | null; onExit: () => void }) {
  const { t, language } = useLanguage();
  return (
    <div className="fixed inset-0 flex items-center justify-center bg-background p-4 text-foreground">
      <Card className="flex w-full max-w-md flex-col items-center gap-5 p-6 text-center">
        <p className={error ? 'font-medium text-amber-600 dark:text-amber-400' : 'text-muted-foreground'}>
          {/* The error is a catalogue key or a failure's own message, which shows as it is. */}
          {error ? translate(language, error) : t('test.noQuestionsFound')}
        </p>
        <Button size="lg" onClick={onExit}>
          {t('test.goBack')}
        </Button>
      </Card>
    </div>
  );
}
