# The page: Vite build into dist/, unit tests (Vitest) and browser tests (Playwright + Chromium).
.PHONY: web test-web
web: setup content
	npx vite build
	npx vite build --config web/engine/testPage/vite.config.ts --logLevel error

test-web: setup
	npx tsc --noEmit -p . && echo "Type check passed"
	npx vitest run
	npx playwright test
