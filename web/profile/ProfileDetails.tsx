import type { ReactNode } from 'react';
import { Calendar, Loader2, Pencil, Save, User, X } from 'lucide-react';
import type { AuthUser, UserProfile } from '../account/backendClient';
import { Button } from '../shell/kit/button';
import { Card, CardContent, CardHeader } from '../shell/kit/card';
import { Input } from '../shell/kit/input';
import { Label } from '../shell/kit/label';
import { SectionTitle } from './SectionTitle';
import type { ProfileEdit } from './useProfileEdit';

/** The card "Profil ma'lumotlari": the stored values, or the two name fields in edit mode. */
export function ProfileDetails({
  user,
  profile,
  days,
  edit,
}: {
  user: AuthUser;
  profile: UserProfile | null;
  days: number | null;
  edit: ProfileEdit;
}) {
  return (
    <Card>
      <CardHeader className="flex-row items-center justify-between space-y-0">
        <SectionTitle icon={User} iconClass="text-primary dark:text-foreground">
          Profil ma'lumotlari
        </SectionTitle>
        <EditButtons edit={edit} />
      </CardHeader>
      <CardContent>
        {edit.editing ? (
          <NameFields edit={edit} />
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
  );
}

function EditButtons({ edit }: { edit: ProfileEdit }) {
  if (!edit.editing) {
    return (
      <Button variant="outline" size="sm" onClick={edit.edit}>
        <Pencil aria-hidden="true" />
        Tahrirlash
      </Button>
    );
  }
  return (
    <div className="flex gap-2">
      <Button variant="outline" size="sm" disabled={edit.saving} onClick={edit.cancel}>
        <X aria-hidden="true" />
        Bekor qilish
      </Button>
      <Button size="sm" disabled={edit.saving} onClick={() => void edit.save()}>
        {edit.saving ? <Loader2 className="animate-spin" aria-hidden="true" /> : <Save aria-hidden="true" />}
        Saqlash
      </Button>
    </div>
  );
}

/** The two fields are no form: Enter in them saves nothing. */
function NameFields({ edit }: { edit: ProfileEdit }) {
  return (
    <div className="grid gap-4 sm:grid-cols-2">
      <div className="space-y-2">
        <Label htmlFor="fullName">To'liq ism</Label>
        <Input
          id="fullName"
          placeholder="Ismingizni kiriting"
          value={edit.fullName}
          disabled={edit.saving}
          onChange={(e) => edit.setFullName(e.target.value)}
        />
      </div>
      <div className="space-y-2">
        <Label htmlFor="username">Foydalanuvchi nomi</Label>
        <Input
          id="username"
          placeholder="@username"
          value={edit.username}
          disabled={edit.saving}
          onChange={(e) => edit.setUsername(e.target.value)}
        />
      </div>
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
