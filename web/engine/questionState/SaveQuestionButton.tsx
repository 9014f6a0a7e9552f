// Bookmark button of one question: shows and flips its saved mark for the
// signed-in learner through the shared saved-identifier set.
import { useCallback, useEffect, useState, useSyncExternalStore } from 'react';
import { Bookmark, BookmarkCheck } from 'lucide-react';
import { useAuth } from '../../account/AuthProvider';
import { Button } from '../../shell/kit/button';
import { cn } from '../../shell/kit/cn';
import { useLanguage } from '../../shell/language';
import { ensureSavedLoaded, isSaved, subscribeSaved, toggleSaved } from './savedCache';

export interface SaveQuestionButtonProps {
  globalId?: string | null;
  className?: string;
}

export function SaveQuestionButton({ globalId, className }: SaveQuestionButtonProps) {
  const { user } = useAuth();
  const { t } = useLanguage();
  const userId = user?.id ?? null;
  const saved = useSyncExternalStore(
    subscribeSaved,
    useCallback(() => isSaved(globalId), [globalId]),
  );
  // The identifier whose toggle is on its way: one click, one toggle.
  const [sending, setSending] = useState<string | null>(null);

  useEffect(() => {
    if (userId) void ensureSavedLoaded();
  }, [userId]);

  if (!userId || !globalId) return null;

  const onClick = async () => {
    setSending(globalId);
    try {
      await toggleSaved(globalId);
    } finally {
      setSending((now) => (now === globalId ? null : now));
    }
  };

  const label = t(saved ? 'pages.unsaveQuestion' : 'pages.saveQuestion');
  return (
    <Button
      type="button"
      variant="ghost"
      size="sm"
      className={cn(
        'shrink-0',
        saved && 'bg-primary text-primary-foreground hover:bg-primary/90 hover:text-primary-foreground',
        className,
      )}
      aria-label={label}
      aria-pressed={saved}
      title={t(saved ? 'pages.savedShort' : 'pages.saveShort')}
      disabled={sending === globalId}
      onClick={() => void onClick()}
    >
      {saved ? <BookmarkCheck aria-hidden="true" /> : <Bookmark aria-hidden="true" />}
    </Button>
  );
}
