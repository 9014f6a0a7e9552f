// The sign-in screen against the local account service and its demo accounts.
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { describe, expect, inject, it } from 'vitest';
import { AuthProvider } from '../account/AuthProvider';
import { Auth } from './Auth';
import localConfig from '../../service/local/config.json';

const service = inject('localService');

describe.runIf(service)('sign-in with the local service', () => {
  const demo = localConfig.demoAccounts;
  const confirmed = demo.find((a) => a.confirmed)!;
  const unconfirmed = demo.find((a) => !a.confirmed)!;

  async function open() {
    const router = createMemoryRouter(
      [
        { path: '/auth', element: <Auth /> },
        { path: '*', element: <p>home</p> },
      ],
      { initialEntries: ['/', '/auth'], initialIndex: 1 },
    );
    render(
      <AuthProvider>
        <RouterProvider router={router} />
      </AuthProvider>,
    );
    await screen.findByLabelText('Email');
    return router;
  }

  async function submit(email: string, password: string) {
    fireEvent.change(screen.getByLabelText('Email'), { target: { value: email } });
    fireEvent.change(screen.getByLabelText('Parol'), { target: { value: password } });
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Kirish' }));
    });
    await waitFor(() => expect(screen.queryByText('Tekshirilmoqda...')).toBeNull());
  }

  it.each([
    ['a wrong password', confirmed.email, 'wrong-password', "Email yoki parol noto'g'ri"],
    ['an unknown address', 'nobody@rulmon.test', 'any-password', "Email yoki parol noto'g'ri"],
    [
      'an unconfirmed address',
      unconfirmed.email,
      unconfirmed.password,
      'Email tasdiqlanmagan. Emailingizni tekshiring',
    ],
  ])('%s gives its mapped message', async (_, email, password, text) => {
    await open();
    await submit(email, password);
    expect(screen.getByRole('alert')).toHaveTextContent(text);
  });

  it('the demo account signs in and replaces the sign-in entry with "/"', async () => {
    const router = await open();
    await submit(confirmed.email, confirmed.password);
    await screen.findByText('home');
    expect(router.state.location.pathname).toBe('/');
    expect(router.state.historyAction).toBe('REPLACE');
  });
});
