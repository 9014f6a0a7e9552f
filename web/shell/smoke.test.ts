import { test, expect } from 'vitest';
test('storage is available', () => { localStorage.setItem('a', '1'); expect(localStorage.getItem('a')).toBe('1'); });
