// Browser tests against a real local account service: each worker starts its
// own on free ports (a throwaway cluster), and the page's requests for the
// build's service address are carried to it.
import type { Page } from '@playwright/test';
import { type LocalService, startLocalService } from '../../service/local/startLocalService';
import { backend, test as base } from './backend';

export const test = base.extend<{ connect: (page: Page) => Promise<void> }, { service: LocalService }>({
  service: [
    // Playwright reads the fixtures a fixture needs from this pattern: none.
    // eslint-disable-next-line no-empty-pattern
    async ({}, use) => {
      const service = await startLocalService({ port: 0 });
      await use(service);
      await service.stop();
    },
    { scope: 'worker', timeout: 90_000 },
  ],
  connect: async ({ service }, use) => {
    await use((page) => forwardToService(page, service));
  },
});

/** Carries the page's requests for the build's service address to SERVICE. */
export async function forwardToService(page: Page, service: LocalService) {
  await page.route(`${backend.origin}/**`, async (route) => {
    const url = service.url + route.request().url().slice(backend.origin.length);
    const response = await route.fetch({ url });
    await route.fulfill({ response });
  });
}

export { expect } from './backend';

export async function useTheme(page: Page, theme: 'light' | 'dark') {
  await page.addInitScript((value) => localStorage.setItem('vektaro_theme', value), theme);
}

/** Signs in through the sign-in screen; it lands on "/". */
export async function signIn(page: Page, email: string, password: string) {
  await page.goto('/auth');
  await page.locator('#login-email').fill(email);
  await page.locator('#login-password').fill(password);
  await page.getByRole('button', { name: 'Kirish', exact: true }).click();
  await page.waitForURL((url) => url.pathname === '/');
}
