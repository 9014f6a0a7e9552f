// The account service address the page was built with, and a signed-in
// session the page's own client takes up from its storage.
import { readFileSync } from 'node:fs';
import { test as base, type Page } from '@playwright/test';

export const backend = new URL(
  process.env.RULMON_BACKEND_URL ??
    (JSON.parse(readFileSync('config/build.json', 'utf8')) as { backendUrl: string }).backendUrl,
);

/**
 * The `test` of every browser test: a request for the build's service address that the
 * test neither answers nor forwards to its own service is refused, so no test reaches a
 * service that happens to listen there, such as the one `make run` keeps. (A page's own
 * routes come before this one.)
 */
export const test = base.extend({
  context: async ({ context }, use) => {
    await context.route(`${backend.origin}/**`, (route) => route.abort('connectionrefused'));
    await use(context);
  },
});

export { expect } from '@playwright/test';

/** Stores a session of USER before the page loads, as a sign-in would. */
export async function storeSession(page: Page, user: { id: string }) {
  const session = {
    access_token: 'a.b.c',
    token_type: 'bearer',
    expires_in: 3600,
    expires_at: 4102444800,
    refresh_token: 'r',
    user,
  };
  await page.addInitScript(
    ([key, value]) => localStorage.setItem(key, value),
    [`sb-${backend.hostname.split('.')[0]}-auth-token`, JSON.stringify(session)],
  );
}
