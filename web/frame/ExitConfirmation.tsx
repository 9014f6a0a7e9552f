import { exitApp } from '../shell/hostBridge';
import { ConfirmDialog } from '../shell/kit/confirmDialog';
import { useLanguage } from '../shell/language';

/** Asks before the program ends; confirming asks the host to exit with code 0. */
export function ExitConfirmation({ open, onOpenChange }: { open: boolean; onOpenChange: (open: boolean) => void }) {
  const { t } = useLanguage();
  const confirm = () => {
    onOpenChange(false);
    // A refusal stays unhandled on purpose: the error reporter records it.
    void exitApp();
  };
  return (
    <ConfirmDialog
      open={open}
      onOpenChange={onOpenChange}
      title={t('home.exitAppTitle')}
      description={t('home.exitAppDesc')}
      cancelLabel={t('test.cancel')}
      confirmLabel={t('home.exitAppConfirm')}
      onConfirm={confirm}
      destructive
    />
  );
}
