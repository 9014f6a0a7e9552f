import type { ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { ArrowLeft } from 'lucide-react';
import { Button } from '../shell/kit/button';
import { useLanguage } from '../shell/language';
import { historyIndex } from './history';

export interface PageHeaderProps {
  title: string;
  description?: string;
  /** Where the back button leads when there is no earlier entry of this program. */
  fallback?: string;
  action?: ReactNode;
}

export function PageHeader({ title, description, fallback = '/bolimlar', action }: PageHeaderProps) {
  const navigate = useNavigate();
  const { t } = useLanguage();

  const goBack = () => {
    if (historyIndex() > 0) navigate(-1);
    else navigate(fallback, { replace: true });
  };

  return (
    <div className="mb-6 flex items-start gap-3">
      <Button
        type="button"
        variant="ghost"
        size="icon"
        className="mt-0.5 h-8 w-8 shrink-0"
        aria-label={t('pages.back')}
        onClick={goBack}
      >
        <ArrowLeft />
      </Button>
      <div className="min-w-0 flex-1">
        <h1 className="text-2xl font-bold tracking-tight">{title}</h1>
        {description ? <p className="mt-1 text-sm text-foreground/70">{description}</p> : null}
      </div>
      {action ? <div className="shrink-0">{action}</div> : null}
    </div>
  );
}
