/** Avatar letters: first letters of the first two words, upper-cased; "U" without a name. */
export function avatarInitials(name: string | null | undefined): string {
  if (!name) return 'U';
  return name
    .split(' ')
    .map((word) => word.charAt(0))
    .join('')
    .toUpperCase()
    .slice(0, 2);
}
