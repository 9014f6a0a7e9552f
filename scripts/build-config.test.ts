// @vitest-environment node
import { describe, expect, test } from 'vitest';
import { pageDefines, readBuildConfig } from './build-config.mjs';

describe('build configuration', () => {
  test.each([
    ['https://example.uz', 'https://example.uz'],
    ['https://example.uz/', 'https://example.uz'],
    ['https://example.uz///', 'https://example.uz'],
  ])('the site address %j is read as %j for the page code and the entry page alike', (given, read) => {
    const config = readBuildConfig({ RULMON_SITE_ORIGIN: given });
    expect(config.siteOrigin).toBe(read);
    expect(pageDefines(config).__SITE_ORIGIN__).toBe(JSON.stringify(read));
  });
});
