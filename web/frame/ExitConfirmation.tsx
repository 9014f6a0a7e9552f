import { exitApp } from '../shell/hostBridge';
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
} from '../shell/kit/alertDialog';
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
    <AlertDialog open={open} onOpenChange={onOpenChange}>
      <AlertDialogContent>
        <AlertDialogHeader>
          <AlertDialogTitle>{t('home.exitAppTitle')}</AlertDialogTitle>
          <AlertDialogDescription>{t('home.exitAppDesc')}</AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel>{t('test.cancel')}</AlertDialogCancel>
          <AlertDialogAction onClick={confirm} className="bg-red-600 text-white hover:bg-red-700">
            {t('home.exitAppConfirm')}
          </AlertDialogAction>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}
