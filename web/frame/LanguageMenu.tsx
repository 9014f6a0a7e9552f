import { useState } from 'react';
import { ChevronDown, Globe } from 'lucide-react';
import { cn } from '../shell/kit/cn';
import { useLanguage, type InterfaceLanguage, type MessageKey } from '../shell/language';

const OPTIONS: { code: InterfaceLanguage; short: string; labelKey: MessageKey }[] = [
  { code: 'uz-lat', short: 'UZ', labelKey: 'nav.langLatin' },
  { code: 'uz', short: 'ЎЗ', labelKey: 'nav.langCyrillic' },
  { code: 'ru', short: 'RU', labelKey: 'nav.langRussian' },
];

export function LanguageMenu() {
  const { language, setLanguage, t } = useLanguage();
  const [open, setOpen] = useState(false);
  const short = OPTIONS.find((option) => option.code === language)?.short ?? 'UZ';

  return (
    <div className="relative">
      <button
        type="button"
        aria-haspopup="true"
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
        className="flex h-9 items-center gap-1.5 rounded-full px-3 text-sm font-semibold text-white/90 transition-colors hover:bg-white/10 hover:text-white focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-white/70"
      >
        <Globe className="h-4 w-4" aria-hidden="true" />
        <span>{short}</span>
        <ChevronDown className={cn('h-3.5 w-3.5 transition-transform', open && 'rotate-180')} aria-hidden="true" />
      </button>
      {open ? (
        <ul
          onMouseLeave={() => setOpen(false)}
          className="absolute right-0 top-full z-50 mt-2 w-36 overflow-hidden rounded-lg border bg-card py-1 text-card-foreground shadow-lg"
        >
          {OPTIONS.map((option) => (
            <li key={option.code}>
              <button
                type="button"
                aria-current={option.code === language ? 'true' : undefined}
                onClick={() => {
                  setLanguage(option.code);
                  setOpen(false);
                }}
                className={cn(
                  'block w-full px-3 py-2 text-left text-sm transition-colors hover:bg-accent hover:text-accent-foreground',
                  option.code === language && 'bg-accent font-semibold text-accent-foreground',
                )}
              >
                {t(option.labelKey)}
              </button>
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}
