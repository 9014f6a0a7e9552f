// Unit tests of the content build (`make test-content`, after `make content`: some read the built files);
// the sign page's test reads it with the DOM's parser.
import { defineConfig } from 'vitest/config';
import { fileURLToPath } from 'node:url';

export default defineConfig({
  root: fileURLToPath(new URL('..', import.meta.url)),
  test: {
    environment: 'jsdom',
    include: ['content/**/*.test.{ts,mts}'],
  },
});
