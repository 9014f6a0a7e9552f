import { describe, expect, test, vi } from 'vitest';
import { useEffect } from 'react';
import { act, render, screen } from '@testing-library/react';
import { createMemoryRouter, matchRoutes, RouterProvider, useParams, type RouteObject } from 'react-router';
import { buildRoutes, type ScreenRoute } from './routes';
import { ErrorReportBoundary } from './ErrorReportBoundary';

// Every path of the program's route table.
const tablePaths = [
  '/',
  '/test-ishlash',
  '/belgilar',
  '/variant',
  '/mavzuli',
  '/real-imtihon',
  '/xatolarim',
  '/xatolar-testi',
  '/qiyin-savollar',
  '/saqlangan',
  '/qidirish',
  '/avtodrom',
  '/yodlash-kerak',
  '/yodlash-kerak/:mavzu',
  '/bolimlar',
  '/auth',
  '/profile',
  '/sozlamalar',
];
const Fallback = () => null;
const table: ScreenRoute[] = tablePaths.map((path) => ({ path, Screen: () => null }));
const routes = buildRoutes(table, Fallback);

function matched(path: string): [string, Record<string, string | undefined>] {
  const match = matchRoutes(routes as RouteObject[], path)!;
  const last = match[match.length - 1];
  return [last.route.path!, { ...last.params }];
}

describe('route matching', () => {
  test.each([
    ['/', '/', {}],
    ['/variant', '/variant', {}],
    ['/VARIANT', '/variant', {}],
    ['/Variant/', '/variant', {}],
    ['/variant///', '/variant', {}],
    ['/varia%6Et', '/variant', {}],
    ['/%56ariant', '/variant', {}],
    ['/yodlash-kerak/', '/yodlash-kerak', {}],
    ['/yodlash-kerak/tezlik', '/yodlash-kerak/:mavzu', { mavzu: 'tezlik' }],
    ['/Yodlash-Kerak/Tezlik/', '/yodlash-kerak/:mavzu', { mavzu: 'Tezlik' }],
    ['/yodlash-kerak/ko%27p%20so%27z', '/yodlash-kerak/:mavzu', { mavzu: "ko'p so'z" }],
    ['/yodlash-kerak/a/b', '*', { '*': 'yodlash-kerak/a/b' }],
    ['/variant/1', '*', { '*': 'variant/1' }],
    ['/variants', '*', { '*': 'variants' }],
    ['/no-such-page', '*', { '*': 'no-such-page' }],
    ['/sozlamalar', '/sozlamalar', {}],
  ])('%s matches %s', (path, route, params) => {
    expect(matched(path)).toEqual([route, params]);
  });

  test('a change of the parameter alone keeps the same screen', async () => {
    const mounts = vi.fn();
    function Topic() {
      const { mavzu } = useParams();
      useEffect(() => mounts(), []);
      return <p>topic {mavzu}</p>;
    }
    const router = createMemoryRouter(buildRoutes([{ path: '/yodlash-kerak/:mavzu', Screen: Topic }], Fallback), {
      initialEntries: ['/yodlash-kerak/a'],
    });
    render(<RouterProvider router={router} />);
    expect(screen.getByText('topic a')).toBeInTheDocument();
    await act(() => router.navigate('/yodlash-kerak/b'));
    expect(screen.getByText('topic b')).toBeInTheDocument();
    expect(mounts).toHaveBeenCalledTimes(1);
  });
});

describe('error report boundary', () => {
  test('a failing provider replaces the page with the error and its component trace', () => {
    function Broken(): never {
      throw new Error('provider failed');
    }
    const quiet = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { container } = render(
      <ErrorReportBoundary>
        <Broken />
      </ErrorReportBoundary>,
    );
    quiet.mockRestore();
    expect(screen.getByText('An Error Occurred')).toBeInTheDocument();
    expect(screen.getByText('provider failed')).toBeInTheDocument();
    const info = JSON.parse(container.querySelector('pre')!.textContent!);
    expect(info.componentStack).toContain('Broken');
    expect(container.querySelector('pre')!.textContent).toContain('\n  "componentStack"');
  });
});
