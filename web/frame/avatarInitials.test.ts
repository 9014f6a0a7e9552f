import { describe, expect, it } from 'vitest';
import { avatarInitials } from './avatarInitials';

describe('avatarInitials', () => {
  it.each([
    [undefined, 'U'],
    [null, 'U'],
    ['', 'U'],
    ['Alisher Navoiy', 'AN'],
    ['alisher', 'A'],
    ['ali vali gani', 'AV'],
    [' ali  vali', 'AV'],
    ['   ', ''],
    ['шоҳрух мирзо', 'ШМ'],
    ['𝒜li 𝒱ali', '𝒜𝒱'],
  ])('%j gives %j', (name, letters) => {
    expect(avatarInitials(name)).toBe(letters);
  });
});
