import { test, expect } from '@playwright/test';

test('the built page starts', async ({ page }) => {
  await page.goto('/');
  await expect(page.locator('#root')).toBeAttached();
});
