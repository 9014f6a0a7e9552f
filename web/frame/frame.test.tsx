import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { BrowserRouter, MemoryRouter, Route, Routes, useNavigate } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LanguageProvider } from '../shell/language';
import { Layout } from './Layout';
import { PageHeader } from './PageHeader';

const auth = vi.hoisted(() => ({
  value: { user: null as null | { id: string }, profile: null as null | { full_name?: string; username?: string } },
}));
vi.mock('../account/AuthProvider', () => ({ useAuth: () => auth.value }));

type HostWindow = Window & { __HOST__?: unknown };

beforeEach(() => {
  auth.value = { user: null, profile: null };
});
afterEach(() => {
  delete (window as HostWindow).__HOST__;
});

function frameAt(path: string) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <LanguageProvider>
        <Layout>
          <p>screen</p>
        </Layout>
      </LanguageProvider>
    </MemoryRouter>,
  );
}

const escape = () => fireEvent.keyDown(window, { key: 'Escape' });

describe('navigation links', () => {
  it.each([
    ['/sozlamalar', ['Sozlamalar']],
    ['/', ['Bosh sahifa']],
    ['/xatolarim', []],
  ])('on %s the active links are %j', (path, active) => {
    frameAt(path);
    const links = screen.getAllByRole('link').filter((link) => link.getAttribute('aria-current') === 'page');
    expect(links.map((link) => link.textContent)).toEqual(active);
  });
});

describe('exit confirmation', () => {
  it('Escape inside the host opens it, a second Escape keeps it open, cancel closes it', async () => {
    (window as HostWindow).__HOST__ = {};
    frameAt('/');
    escape();
    const dialog = await screen.findByRole('alertdialog');
    expect(dialog).toHaveTextContent('Ilovani yopasizmi?');
    expect(screen.getByRole('button', { name: 'Bekor qilish' })).toHaveFocus();

    escape();
    await act(async () => {});
    expect(screen.getByRole('alertdialog')).toBeInTheDocument();

    fireEvent.click(screen.getByRole('button', { name: 'Bekor qilish' }));
    await waitFor(() => expect(screen.queryByRole('alertdialog')).toBeNull());
  });

  it('Escape outside the host does nothing; the exit button still opens it', async () => {
    frameAt('/');
    escape();
    await act(async () => {});
    expect(screen.queryByRole('alertdialog')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Ilovadan chiqish' }));
    expect(await screen.findByRole('alertdialog')).toBeInTheDocument();
  });

  it('the bare frame on /mavzuli shows nothing of the frame, Escape included', async () => {
    (window as HostWindow).__HOST__ = {};
    frameAt('/mavzuli');
    escape();
    await act(async () => {});
    expect(screen.getByText('screen')).toBeInTheDocument();
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(screen.queryByRole('banner')).toBeNull();
    expect(screen.queryByRole('contentinfo')).toBeNull();
  });
});

describe('language menu', () => {
  it('shows the short form, switches on a choice and closes when chosen or left', () => {
    localStorage.setItem('language', 'uz');
    frameAt('/');
    const menu = screen.getByRole('button', { name: 'ЎЗ' });
    fireEvent.click(menu);
    fireEvent.mouseLeave(screen.getByRole('list'));
    expect(screen.queryByRole('list')).toBeNull();

    fireEvent.click(menu);
    expect(menu).toHaveAttribute('aria-expanded', 'true');
    fireEvent.click(within(screen.getByRole('list')).getByRole('button', { name: /^RU / }));
    expect(screen.queryByRole('list')).toBeNull();
    expect(screen.getByRole('button', { name: 'RU' })).toHaveAttribute('aria-expanded', 'false');
    expect(localStorage.getItem('language')).toBe('ru');
  });
});

describe('avatar', () => {
  it.each([
    [null, 'U'],
    [{ full_name: 'alisher navoiy' }, 'AN'],
    [{ full_name: '', username: 'bobur' }, 'B'],
  ])('profile %j shows %j', (profile, letters) => {
    auth.value = { user: { id: 'u1' }, profile };
    frameAt('/');
    expect(screen.getByText(letters)).toBeInTheDocument();
  });

  it('is absent while signed out', () => {
    frameAt('/');
    expect(screen.queryByText('U')).toBeNull();
  });
});

describe('back rule of the page header', () => {
  let go: ReturnType<typeof useNavigate>;
  function Probe() {
    go = useNavigate();
    return null;
  }
  const app = () => (
    <BrowserRouter>
      <LanguageProvider>
        <Probe />
        <Routes>
          <Route path="/" element={<p>home</p>} />
          <Route path="/bolimlar" element={<p>hub</p>} />
          <Route path="/boshqa" element={<p>other</p>} />
          <Route path="/xatolarim" element={<PageHeader title="Xato savollarim" />} />
        </Routes>
      </LanguageProvider>
    </BrowserRouter>
  );
  const back = () => fireEvent.click(screen.getByRole('button', { name: 'Orqaga' }));

  beforeEach(() => window.history.replaceState(null, '', '/'));

  it('after a push goes back one entry, also after a reload', async () => {
    const first = render(app());
    act(() => go('/xatolarim'));
    first.unmount();
    render(app()); // a reload keeps the browser's history state
    back();
    expect(await screen.findByText('home')).toBeInTheDocument();
  });

  it('after a replace on the first entry replaces it with the fallback', async () => {
    render(app());
    act(() => go('/xatolarim', { replace: true }));
    const length = window.history.length;
    back();
    expect(await screen.findByText('hub')).toBeInTheDocument();
    expect(window.location.pathname).toBe('/bolimlar');
    expect(window.history.length).toBe(length);
  });

  it("a replace after a push keeps the entry's number, so back still goes back", async () => {
    render(app());
    act(() => go('/boshqa'));
    act(() => go('/xatolarim', { replace: true }));
    back();
    expect(await screen.findByText('home')).toBeInTheDocument();
  });
});
