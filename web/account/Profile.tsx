// The learner's profile: who is signed in, the editable name fields and the
// statistics of the online results. Its texts are fixed Uzbek.
import { type ReactNode, useEffect, useMemo, useState } from 'react';
import { useNavigate } from 'react-router';
import {
  ArrowLeft,
  Calendar,
  CheckCircle2,
  Clock,
  Loader2,
  LogOut,
  Pencil,
  Save,
  Trophy,
  User,
  X,
  XCircle,
  type LucideIcon,
} from 'lucide-react';
import { Button } from '../shell/kit/button';
import { Card, CardContent, CardHeader } from '../shell/kit/card';
import { cn } from '../shell/kit/cn';
import { Input } from '../shell/kit/input';
import { Label } from '../shell/kit/label';
import { PageMeta } from '../shell/PageMeta';
import { toast } from '../shell/toast';
import { useAuth } from './AuthProvider';
import { getBackendClient } from './backendClient';
import {
  bestPerResultNumber,
  formatDuration,
  formatResultDate,
  isGoodResult,
  type ProfileResultRow,
  readRegistrationDays,
  readResultRows,
  resultPercent,
} from './profileData';
import { useRequireUser } from './useRequireUser';

function Spinner({ className }: { className?: string }) {
  return (
    <div role="status" aria-label="Yuklanmoqda" className={cn('flex items-center justify-center', className)}>
      <Loader2 className="h-8 w-8 animate-spin text-primary dark:text-foreground" aria-hidden="true" />
    </div>
  );
}

/** A card's title: the look of the kit's card title, one level below the learner's name. */
const SECTION_TITLE = 'flex items-center gap-2 text-lg font-semibold leading-none tracking-tight';

const emptyToNull = (value: string) => {
  const trimmed = value.trim();
  return trimmed === '' ? null : trimmed;
};

export function Profile() {
  useRequireUser('/auth');
  const { user, profile, isLoading, signOut, refreshProfile } = useAuth();
  const navigate = useNavigate();

  const [days, setDays] = useState<number | null>(null);
  const [rows, setRows] = useState<ProfileResultRow[]>([]);
  const [rowsLoading, setRowsLoading] = useState(true);
  const [editing, setEditing] = useState(false);
  const [fullName, setFullName] = useState(profile?.full_name ?? '');
  const [username, setUsername] = useState(profile?.username ?? '');
  // Every new profile row fills the fields, in edit mode too; none keeps their text.
  const [shownProfile, setShownProfile] = useState(profile);
  if (profile !== shownProfile) {
    setShownProfile(profile);
    if (profile) {
      setUsername(profile.username ?? '');
      setFullName(profile.full_name ?? '');
    }
  }
  const [saving, setSaving] = useState(false);

  const userId = user?.id;
  useEffect(() => {
    if (!userId) return;
    let current = true;
    void readRegistrationDays(userId).then((value) => current && setDays(value));
    return () => {
      current = false;
    };
  }, [userId]);

  // Read again for every new user record the account provider hands over.
  useEffect(() => {
    if (!user) return;
    let current = true;
    void readResultRows(user.id).then((read) => {
      if (!current) return;
      setRows(read);
      setRowsLoading(false);
    });
    return () => {
      current = false;
    };
  }, [user]);

  const best = useMemo(() => bestPerResultNumber(rows), [rows]);
  const correct = rows.reduce((sum, row) => sum + row.correct_answers, 0);
  const wrong = rows.reduce((sum, row) => sum + row.total_questions - row.correct_answers, 0);

  if (isLoading) return <Spinner className="min-h-full bg-background" />;
  if (!user) return null;

  const cancelEdit = () => {
    setUsername(profile?.username ?? '');
    setFullName(profile?.full_name ?? '');
    setEditing(false);
  };

  const save = async () => {
    setSaving(true);
    try {
      const { error } = await (
        await getBackendClient()
      )
        .from('profiles')
        .update({ username: emptyToNull(username), full_name: emptyToNull(fullName) })
        .eq('id', user.id);
      if (error) {
        toast.error(`Profil yangilanmadi: ${error.message}`);
      } else {
        toast.success('Profil muvaffaqiyatli yangilandi');
        await refreshProfile();
        setEditing(false);
      }
    } catch {
      toast.error('Xatolik yuz berdi');
    } finally {
      setSaving(false);
    }
  };

  const name = profile?.full_name || profile?.username || 'Foydalanuvchi';
  const contact = user.email || user.phone;

  return (
    <div className="min-h-full bg-background text-foreground">
      <PageMeta title="Profilim" description="Rulmon foydalanuvchi profili." path="/profile" noIndex />
      <header className="bg-primary text-primary-foreground">
        <div className="mx-auto max-w-4xl px-5 pb-8 pt-4">
          <div className="flex items-center justify-between">
            <Button
              variant="ghost"
              className="text-primary-foreground hover:bg-white/15 hover:text-primary-foreground"
              onClick={() => navigate('/')}
            >
              <ArrowLeft aria-hidden="true" />
              Orqaga
            </Button>
            <Button
              variant="ghost"
              className="text-primary-foreground hover:bg-white/15 hover:text-primary-foreground"
              onClick={async () => {
                await signOut();
                navigate('/auth');
              }}
            >
              <LogOut aria-hidden="true" />
              Chiqish
            </Button>
          </div>
          <div className="mt-6 flex items-center gap-4">
            <span className="flex h-16 w-16 shrink-0 items-center justify-center rounded-full bg-white/15">
              <User className="h-8 w-8" aria-hidden="true" />
            </span>
            <div className="min-w-0">
              <h1 className="truncate text-2xl font-bold">{name}</h1>
              {contact ? <p className="truncate text-sm text-primary-foreground/85">{contact}</p> : null}
              {profile?.username && profile.full_name ? (
                <p className="truncate text-sm text-primary-foreground/85">@{profile.username}</p>
              ) : null}
            </div>
          </div>
        </div>
      </header>

      <main className="mx-auto max-w-4xl space-y-6 px-5 py-6">
        <Card>
          <CardHeader className="flex-row items-center justify-between space-y-0">
            <h2 className={SECTION_TITLE}>
              <User className="h-5 w-5 text-primary dark:text-foreground" aria-hidden="true" />
              Profil ma'lumotlari
            </h2>
            {editing ? (
              <div className="flex gap-2">
                <Button variant="outline" size="sm" disabled={saving} onClick={cancelEdit}>
                  <X aria-hidden="true" />
                  Bekor qilish
                </Button>
                <Button size="sm" disabled={saving} onClick={() => void save()}>
                  {saving ? <Loader2 className="animate-spin" aria-hidden="true" /> : <Save aria-hidden="true" />}
                  Saqlash
                </Button>
              </div>
            ) : (
              <Button variant="outline" size="sm" onClick={() => setEditing(true)}>
                <Pencil aria-hidden="true" />
                Tahrirlash
              </Button>
            )}
          </CardHeader>
          <CardContent>
            {editing ? (
              <div className="grid gap-4 sm:grid-cols-2">
                <div className="space-y-2">
                  <Label htmlFor="fullName">To'liq ism</Label>
                  <Input
                    id="fullName"
                    placeholder="Ismingizni kiriting"
                    value={fullName}
                    disabled={saving}
                    onChange={(e) => setFullName(e.target.value)}
                  />
                </div>
                <div className="space-y-2">
                  <Label htmlFor="username">Foydalanuvchi nomi</Label>
                  <Input
                    id="username"
                    placeholder="@username"
                    value={username}
                    disabled={saving}
                    onChange={(e) => setUsername(e.target.value)}
                  />
                </div>
              </div>
            ) : (
              <dl className="grid grid-cols-1 gap-4 sm:grid-cols-2">
                <Field label="To'liq ism" value={profile?.full_name} />
                <Field label="Foydalanuvchi nomi" value={profile?.username ? `@${profile.username}` : null} />
                <Field label="Email" value={user.email} />
                <Field label="Telefon" value={user.phone} />
                <Field
                  label={
                    <span className="flex items-center gap-1.5">
                      <Calendar className="h-4 w-4" aria-hidden="true" />
                      Ro'yxatdan o'tgan
                    </span>
                  }
                  value={days === null ? null : `${days} kun`}
                />
              </dl>
            )}
          </CardContent>
        </Card>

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

        <Card>
          <CardHeader>
            <h2 className={SECTION_TITLE}>
              <Trophy className="h-5 w-5 text-amber-600 dark:text-amber-400" aria-hidden="true" />
              Variant bo'yicha eng yaxshi natijalar
            </h2>
          </CardHeader>
          <CardContent>
            {rowsLoading ? (
              <Spinner className="py-10" />
            ) : best.length === 0 ? (
              <div className="flex flex-col items-center gap-3 py-8 text-center">
                <Trophy className="h-16 w-16 text-muted-foreground/30" aria-hidden="true" />
                <p className="text-muted-foreground">Hali test natijalaringiz yo'q</p>
                <Button variant="outline" onClick={() => navigate('/')}>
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
      </main>
    </div>
  );
}

function Field({ label, value }: { label: ReactNode; value: string | null | undefined }) {
  return (
    <div className="min-w-0 space-y-1">
      <dt className="text-sm text-muted-foreground">{label}</dt>
      {/* A name without spaces may be longer than the card is wide: it wraps anywhere. */}
      <dd className="font-medium wrap-anywhere">{value || '-'}</dd>
    </div>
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
