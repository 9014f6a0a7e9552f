import { lazy, Suspense, useEffect, useState, type ReactNode } from 'react';
import { Link, useLocation, useNavigate } from 'react-router';
import { LogOut } from 'lucide-react';
import { useAuth } from '../account/AuthProvider';
import { isDesktopHost } from '../shell/hostBridge';
import { Avatar, AvatarFallback } from '../shell/kit/avatar';
import { Button } from '../shell/kit/button';
import { cn } from '../shell/kit/cn';
import { useLanguage, type MessageKey } from '../shell/language';
import { avatarInitials } from './avatarInitials';
import { LanguageMenu } from './LanguageMenu';

// The confirmation loads the first time it is asked for; the first frame needs none of it.
const ExitConfirmation = lazy(() => import('./ExitConfirmation').then((m) => ({ default: m.ExitConfirmation })));

const NAV_LINKS: { to: string; labelKey: MessageKey }[] = [
  { to: '/', labelKey: 'nav.home' },
  { to: '/bolimlar', labelKey: 'pages.bolimlarTitle' },
  { to: '/sozlamalar', labelKey: 'nav.settings' },
];

/** The topic picker and everything below it draws without the desktop frame. */
export function isBarePath(pathname: string): boolean {
  const path = pathname.toLowerCase();
  return path === '/mavzuli' || path.startsWith('/mavzuli/');
}

export function Layout({ children }: { children: ReactNode }) {
  const { pathname } = useLocation();
  const [exitOpen, setExitOpen] = useState(false);
  const [exitAsked, setExitAsked] = useState(false);
  if (exitOpen && !exitAsked) setExitAsked(true);

  useEffect(() => {
    if (!isDesktopHost()) return;
    // Escape always asks to leave the program, also when the same press closes
    // a dialog of the screen; the confirmation's own Escape close is undone here.
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      setExitOpen(true);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);

  if (isBarePath(pathname)) {
    return <div className="min-h-full bg-background">{children}</div>;
  }

  return (
    // Percentages, not window-height units: under a page zoom Chromium scales those with the page.
    <div className="grid min-h-full grid-rows-[auto_1fr_auto] bg-background text-foreground">
      <TopBar pathname={pathname} onExit={() => setExitOpen(true)} />
      <main>{children}</main>
      <Footer />
      {exitAsked && (
        <Suspense fallback={null}>
          <ExitConfirmation open={exitOpen} onOpenChange={setExitOpen} />
        </Suspense>
      )}
    </div>
  );
}

function TopBar({ pathname, onExit }: { pathname: string; onExit: () => void }) {
  const { t } = useLanguage();
  return (
    <header className="sticky top-0 z-40 h-16 bg-brand text-white shadow-lg">
      <div className="mx-auto flex h-full max-w-[1600px] items-center gap-4 px-5">
        <Link
          to="/"
          className="flex shrink-0 items-center gap-2 rounded-md focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-white/70"
        >
          <img src="/logo.ico" alt="Rulmon logo" width={40} height={40} className="h-10 w-10 object-contain" />
          <span className="hidden text-lg font-bold lg:inline">Rulmon</span>
        </Link>
        <nav className="flex min-w-0 flex-1 items-center gap-1 overflow-hidden">
          {NAV_LINKS.map((link) => {
            const active = pathname === link.to;
            return (
              <Link
                key={link.to}
                to={link.to}
                aria-current={active ? 'page' : undefined}
                className={cn(
                  'whitespace-nowrap rounded-full px-3.5 py-1.5 text-sm font-semibold transition-colors focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-white/70',
                  active ? 'bg-white/15 text-white shadow-sm' : 'text-white/75 hover:bg-white/10 hover:text-white',
                )}
              >
                {t(link.labelKey)}
              </Link>
            );
          })}
        </nav>
        <div className="flex shrink-0 items-center gap-4">
          <LanguageMenu />
          <AvatarButton />
          <Button
            type="button"
            variant="ghost"
            size="sm"
            title={t('home.exitApp')}
            aria-label={t('home.exitApp')}
            onClick={onExit}
            className="h-9 border border-red-400/30 text-red-200 hover:bg-red-500/15 hover:text-red-100"
          >
            <LogOut />
            <span className="hidden lg:inline">{t('home.exitApp')}</span>
          </Button>
        </div>
      </div>
    </header>
  );
}

function AvatarButton() {
  const { user, profile } = useAuth();
  const navigate = useNavigate();
  if (!user) return null;
  const name = profile?.full_name || profile?.username || '';
  return (
    <button
      type="button"
      onClick={() => navigate('/profile')}
      className="flex items-center gap-2 rounded-full focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-white/70"
    >
      <Avatar className="h-8 w-8">
        <AvatarFallback className="bg-amber-700 text-sm font-bold text-white">{avatarInitials(name)}</AvatarFallback>
      </Avatar>
      {name ? <span className="hidden max-w-[140px] truncate text-sm font-medium xl:inline">{name}</span> : null}
    </button>
  );
}

function Footer() {
  const { t } = useLanguage();
  return <footer className="border-t py-4 text-center text-sm text-foreground/70">{t('footer.attribution')}</footer>;
}
