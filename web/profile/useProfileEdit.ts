import { useState } from 'react';
import type { UserProfile } from '../account/backendClient';
import { saveProfileNames } from '../account/profileData';
import { toast } from '../shell/toast';

export type ProfileEdit = ReturnType<typeof useProfileEdit>;

/** The profile card's edit mode: the two name fields, cancelling and saving them. */
export function useProfileEdit(
  profile: UserProfile | null,
  userId: string | undefined,
  refreshProfile: () => Promise<void>,
) {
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

  const cancel = () => {
    setUsername(profile?.username ?? '');
    setFullName(profile?.full_name ?? '');
    setEditing(false);
  };

  const save = async () => {
    if (!userId) return;
    setSaving(true);
    try {
      const { error } = await saveProfileNames(userId, { username, fullName });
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

  return { editing, edit: () => setEditing(true), cancel, save, saving, fullName, setFullName, username, setUsername };
}
