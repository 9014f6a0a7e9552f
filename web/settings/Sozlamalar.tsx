import { useEffect, useState, type ReactNode } from 'react';
import { Maximize, Minimize, Moon, RotateCcw, Settings, Sun, ZoomIn, ZoomOut, type LucideIcon } from 'lucide-react';
import { useTheme } from '../shell/display/theme';
import {
  getZoom,
  resetZoom,
  subscribeZoom,
  zoomIn,
  zoomOut,
  ZOOM_DEFAULT,
  ZOOM_MAX,
  ZOOM_MIN,
} from '../shell/display/zoom';
import { Layout } from '../frame/Layout';
import { isFullscreen, setFullscreen } from '../shell/hostBridge';
import { Button } from '../shell/kit/button';
import { Card, CardContent, CardHeader } from '../shell/kit/card';
import { Label } from '../shell/kit/label';
import { Switch } from '../shell/kit/switch';
import { useLanguage } from '../shell/language';
import { PageMeta } from '../shell/PageMeta';
import { useLoad } from '../shell/useLoad';

export function Sozlamalar() {
  const { t } = useLanguage();
  return (
    <Layout>
      <PageMeta title={t('settings.title')} description={t('settings.subtitle')} path="/sozlamalar" noIndex />
      <div className="mx-auto max-w-[42rem] space-y-6 px-5 py-8">
        <div className="flex items-center gap-4">
          <span
            className="flex h-12 w-12 shrink-0 items-center justify-center rounded-xl bg-primary/10 text-primary dark:bg-primary/25 dark:text-foreground"
            aria-hidden="true"
          >
            <Settings className="h-6 w-6" />
          </span>
          <div>
            <h1 className="text-2xl font-bold tracking-tight">{t('settings.title')}</h1>
            <p className="text-sm text-foreground/70">{t('settings.subtitle')}</p>
          </div>
        </div>
        <AppearanceCard />
        <TextSizeCard />
        <WindowCard />
      </div>
    </Layout>
  );
}

function SettingsCard({ icon: Icon, title, children }: { icon: LucideIcon; title: string; children: ReactNode }) {
  return (
    <Card>
      <CardHeader>
        {/* The look of the kit's card title, one level below the screen's heading. */}
        <h2 className="flex items-center gap-2 text-lg font-semibold leading-none tracking-tight">
          <Icon className="h-5 w-5 text-primary dark:text-foreground" aria-hidden="true" />
          {title}
        </h2>
      </CardHeader>
      <CardContent>{children}</CardContent>
    </Card>
  );
}

function AppearanceCard() {
  const { t } = useLanguage();
  const { isDark, toggleDark } = useTheme();
  const Icon = isDark ? Moon : Sun;
  return (
    <SettingsCard icon={Icon} title={t('settings.appearance')}>
      <div className="flex items-center justify-between gap-4">
        <Label htmlFor="dark-mode">{t('settings.darkMode')}</Label>
        <Switch id="dark-mode" checked={isDark} onCheckedChange={() => toggleDark()} />
      </div>
    </SettingsCard>
  );
}

/**
 * A zoom button at its limit is disabled for assistive technology and does
 * nothing, but stays focusable: a disabled button would drop the keyboard
 * focus of whoever just pressed it up to the limit.
 */
function unlessAt(atLimit: boolean, action: () => void) {
  return {
    'aria-disabled': atLimit || undefined,
    onClick: atLimit ? undefined : action,
    className: 'aria-disabled:cursor-not-allowed aria-disabled:opacity-50',
  };
}

function TextSizeCard() {
  const { t } = useLanguage();
  const [factor, setFactor] = useState(getZoom);
  useEffect(() => subscribeZoom(setFactor), []);
  return (
    <SettingsCard icon={ZoomIn} title={t('settings.textSize')}>
      <div className="flex flex-wrap items-center justify-between gap-4">
        <div className="min-w-0">
          <p className="text-sm font-medium">{t('settings.textSize')}</p>
          <p className="text-sm text-muted-foreground">{t('settings.textSizeHint')}</p>
        </div>
        <div className="flex items-center gap-2">
          <Button
            variant="outline"
            size="icon"
            aria-label={t('settings.zoomOut')}
            {...unlessAt(factor <= ZOOM_MIN, zoomOut)}
          >
            <ZoomOut />
          </Button>
          <span className="w-14 text-center font-semibold tabular-nums" aria-live="polite">
            {Math.round(factor * 100)}%
          </span>
          <Button
            variant="outline"
            size="icon"
            aria-label={t('settings.zoomIn')}
            {...unlessAt(factor >= ZOOM_MAX, zoomIn)}
          >
            <ZoomIn />
          </Button>
          <Button
            variant="ghost"
            size="icon"
            aria-label={t('settings.zoomReset')}
            title={t('settings.zoomReset')}
            {...unlessAt(factor === ZOOM_DEFAULT, resetZoom)}
          >
            <RotateCcw />
          </Button>
        </div>
      </div>
    </SettingsCard>
  );
}

function WindowCard() {
  const { t } = useLanguage();
  const [fullscreen, setFullscreenShown] = useState(false);
  const [busy, setBusy] = useState(false);

  useLoad(null, (isCurrent) =>
    isFullscreen().then(
      (on) => isCurrent() && setFullscreenShown(on),
      () => {
        // Unknown state: the switch keeps showing off.
      },
    ),
  );

  const change = async (on: boolean) => {
    setBusy(true);
    try {
      await setFullscreen(on);
      setFullscreenShown(on);
    } catch {
      // The host refused; the switch keeps its state.
    } finally {
      setBusy(false);
    }
  };

  const Icon = fullscreen ? Maximize : Minimize;
  return (
    <SettingsCard icon={Icon} title={t('settings.window')}>
      <div className="flex items-center justify-between gap-4">
        <div className="min-w-0">
          {/* Dimmed like its switch while a change runs (the label stands before the switch, so no peer rule). */}
          <Label htmlFor="fullscreen-mode" className={busy ? 'cursor-not-allowed opacity-70' : undefined}>
            {t('settings.fullscreen')}
          </Label>
          <p className="text-sm text-muted-foreground">{t('settings.fullscreenHint')}</p>
        </div>
        <Switch id="fullscreen-mode" checked={fullscreen} disabled={busy} onCheckedChange={change} />
      </div>
    </SettingsCard>
  );
}
