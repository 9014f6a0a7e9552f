import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installZoomKeys, resetZoom, setZoom } from '../shell/display/zoom';
import { LanguageProvider } from '../shell/language';
import { Sozlamalar } from './Sozlamalar';

vi.mock('../account/AuthProvider', () => ({ useAuth: () => ({ user: null, profile: null }) }));

const host = vi.hoisted(() => ({
  isFullscreen: vi.fn<() => Promise<boolean>>(),
  setFullscreen: vi.fn<(on: boolean) => Promise<void>>(),
}));
vi.mock('../shell/hostBridge', () => ({
  isDesktopHost: () => false,
  exitApp: async () => {},
  ensureFullscreen: async () => {},
  isFullscreen: host.isFullscreen,
  setFullscreen: host.setFullscreen,
}));

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function renderSettings() {
  return render(
    <MemoryRouter initialEntries={['/sozlamalar']}>
      <LanguageProvider>
        <Sozlamalar />
      </LanguageProvider>
    </MemoryRouter>,
  );
}

afterEach(() => {
  document.documentElement.removeAttribute('style');
  document.documentElement.classList.remove('dark');
});

describe('text size card', () => {
  it('the reading and the disabled buttons follow every zoom change', () => {
    host.isFullscreen.mockResolvedValue(false);
    renderSettings();
    const out = screen.getByRole('button', { name: 'Kichiklashtirish' });
    const into = screen.getByRole('button', { name: 'Kattalashtirish' });
    const reset = screen.getByRole('button', { name: "Standart o'lcham" });
    const state = () => [
      screen.getByText(/^\d+%$/).textContent,
      out.getAttribute('aria-disabled') === 'true',
      into.getAttribute('aria-disabled') === 'true',
      reset.getAttribute('aria-disabled') === 'true',
    ];

    expect(state()).toEqual(['100%', false, false, true]);
    fireEvent.click(into);
    expect(state()).toEqual(['110%', false, false, false]);
    act(() => void setZoom(2));
    expect(state()).toEqual(['200%', false, true, false]);
    const removeKeys = installZoomKeys();
    fireEvent.keyDown(window, { key: '-', ctrlKey: true });
    removeKeys();
    expect(state()).toEqual(['190%', false, false, false]);
    act(() => void setZoom(0.5));
    expect(state()).toEqual(['50%', true, false, false]);
    act(() => void resetZoom());
    expect(state()).toEqual(['100%', false, false, true]);
  });
});

describe('appearance card', () => {
  it('the dark switch toggles the root class and the stored value', () => {
    host.isFullscreen.mockResolvedValue(false);
    localStorage.setItem('vektaro_theme', 'light');
    renderSettings();
    const toggle = screen.getByRole('switch', { name: "Qorong'u rejim" });
    expect(toggle).toHaveAttribute('aria-checked', 'false');
    fireEvent.click(toggle);
    expect(document.documentElement).toHaveClass('dark');
    expect(localStorage.getItem('vektaro_theme')).toBe('dark');
    expect(toggle).toHaveAttribute('aria-checked', 'true');
  });
});

describe('window card', () => {
  it('shows the host state, is disabled while a change runs and keeps its state after a failure', async () => {
    host.isFullscreen.mockResolvedValue(true);
    renderSettings();
    const toggle = screen.getByRole('switch', { name: "To'liq ekran" });
    await waitFor(() => expect(toggle).toHaveAttribute('aria-checked', 'true'));

    const first = deferred<void>();
    host.setFullscreen.mockReturnValueOnce(first.promise);
    fireEvent.click(toggle);
    expect(host.setFullscreen).toHaveBeenLastCalledWith(false);
    expect(toggle).toBeDisabled();
    await act(async () => first.resolve());
    expect(toggle).toBeEnabled();
    expect(toggle).toHaveAttribute('aria-checked', 'false');

    const second = deferred<void>();
    host.setFullscreen.mockReturnValueOnce(second.promise);
    fireEvent.click(toggle);
    expect(toggle).toBeDisabled();
    await act(async () => second.reject('Window is not enabled'));
    expect(toggle).toBeEnabled();
    expect(toggle).toHaveAttribute('aria-checked', 'false');
  });
});

describe('page metadata', () => {
  it('takes Russian titles from the catalogue while locale and lang stay Uzbek', () => {
    host.isFullscreen.mockResolvedValue(false);
    localStorage.setItem('language', 'ru');
    document.documentElement.lang = 'ru';
    renderSettings();
    expect(document.title).toBe('Настройки | Rulmon');
    expect(document.head.querySelector('meta[name="robots"]')).toHaveAttribute('content', 'noindex, nofollow');
    expect(document.head.querySelector('meta[property="og:locale"]')).toHaveAttribute('content', 'uz_UZ');
    expect(document.documentElement.lang).toBe('uz');
  });
});
