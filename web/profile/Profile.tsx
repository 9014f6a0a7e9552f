// The learner's profile: who is signed in, the editable name fields and the
// statistics of the online results. Its texts are fixed Uzbek.
import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../account/AuthProvider';
import {
  bestPerResultNumber,
  type ProfileResultRow,
  readRegistrationDays,
  readResultRows,
} from '../account/profileData';
import { useRequireUser } from '../account/useRequireUser';
import { Spinner } from '../shell/kit/spinner';
import { PageMeta } from '../shell/PageMeta';
import { useLoad } from '../shell/useLoad';
import { ProfileDetails } from './ProfileDetails';
import { ProfileHeader } from './ProfileHeader';
import { BestResults, ResultTiles } from './ProfileResults';
import { useProfileEdit } from './useProfileEdit';

export function Profile() {
  useRequireUser('/auth');
  const { user, profile, isLoading, signOut, refreshProfile } = useAuth();
  const navigate = useNavigate();

  const [days, setDays] = useState<number | null>(null);
  const [rows, setRows] = useState<ProfileResultRow[]>([]);
  const [rowsLoading, setRowsLoading] = useState(true);
  const userId = user?.id;
  const edit = useProfileEdit(profile, userId, refreshProfile);

  useLoad(userId, async (isCurrent) => {
    if (!userId) return;
    const value = await readRegistrationDays(userId);
    if (isCurrent()) setDays(value);
  });

  // Read again for every new user record the account provider hands over.
  useLoad(user, async (isCurrent) => {
    if (!user) return;
    const read = await readResultRows(user.id);
    if (!isCurrent()) return;
    setRows(read);
    setRowsLoading(false);
  });

  const best = useMemo(() => bestPerResultNumber(rows), [rows]);

  // Without a learner the guard is about to lead elsewhere.
  if (isLoading || !user) return <Spinner className="min-h-full bg-background" />;

  return (
    <div className="min-h-full bg-background text-foreground">
      <PageMeta title="Profilim" description="Rulmon foydalanuvchi profili." path="/profile" noIndex />
      <ProfileHeader
        user={user}
        profile={profile}
        onBack={() => navigate('/')}
        onSignOut={async () => {
          await signOut();
          navigate('/auth');
        }}
      />
      <main className="mx-auto max-w-4xl space-y-6 px-5 py-6">
        <ProfileDetails user={user} profile={profile} days={days} edit={edit} />
        <ResultTiles rows={rows} best={best} />
        <BestResults loading={rowsLoading} best={best} onStart={() => navigate('/')} />
      </main>
    </div>
  );
}
