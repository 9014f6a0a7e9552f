/** Avatar letters: first letters of the first two words, upper-cased; "U" without a name. */
export function avatarInitials(name: string | null | undefined): string {
  if (!name) return 'U';
  // By code point, so a letter outside the basic plane is never cut in half.
  const letters = name
    .split(' ')
    .map((word) => Array.from(word)[0] ?? '')
    .join('')
    .toUpperCase();
  return Array.from(letters).slice(0, 2).join('');
}
