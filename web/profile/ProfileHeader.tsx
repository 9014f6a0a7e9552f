import { ArrowLeft, LogOut, User } from 'lucide-react';
import type { AuthUser, UserProfile } from '../account/backendClient';
import { Button } from '../shell/kit/button';

const ON_BAND = 'text-primary-foreground hover:bg-white/15 hover:text-primary-foreground';

/** The band in the primary colour: back and sign-out, then who is signed in. */
export function ProfileHeader({
  user,
  profile,
  onBack,
  onSignOut,
}: {
  user: AuthUser;
  profile: UserProfile | null;
  onBack: () => void;
  onSignOut: () => Promise<void>;
}) {
  const name = profile?.full_name || profile?.username || 'Foydalanuvchi';
  const contact = user.email || user.phone;
  return (
    <header className="bg-primary text-primary-foreground">
      <div className="mx-auto max-w-4xl px-5 pb-8 pt-4">
        <div className="flex items-center justify-between">
          <Button variant="ghost" className={ON_BAND} onClick={onBack}>
            <ArrowLeft aria-hidden="true" />
            Orqaga
          </Button>
          <Button variant="ghost" className={ON_BAND} onClick={onSignOut}>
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
  );
}
