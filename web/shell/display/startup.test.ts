import { describe, expect, it, vi } from 'vitest';
import { runDisplayStartup } from './startup';

const seen = vi.hoisted(() => ({ atFullscreen: [] as [boolean, string][] }));
vi.mock('../hostBridge', () => ({
  ensureFullscreen: async () => {
    const root = document.documentElement;
    seen.atFullscreen.push([root.classList.contains('dark'), root.style.getPropertyValue('zoom')]);
  },
}));

describe('display start-up', () => {
  it('applies the theme, then asks for full screen, then applies the zoom and installs its keys', () => {
    localStorage.setItem('appZoomLevel', '1.3');
    runDisplayStartup();
    const root = document.documentElement;
    expect(seen.atFullscreen).toEqual([[true, '']]);
    expect(localStorage.getItem('vektaro_theme')).toBe('dark');
    expect(root.style.getPropertyValue('zoom')).toBe('1.3');

    const press = new KeyboardEvent('keydown', { key: '+', ctrlKey: true, cancelable: true });
    window.dispatchEvent(press);
    expect(press.defaultPrevented).toBe(true);
    expect(root.style.getPropertyValue('zoom')).toBe('1.4');
  });
});
