# The page: Vite build into dist/, unit tests (Vitest) and browser tests (Playwright + Chromium).
# Both page builds are redone only when one of their inputs changed: a rebuilt
# dist/ would make the host pack its content table and link again.
.PHONY: web test-web

WEB_STAMPS := build/web-stamps
PAGE_STAMP := $(WEB_STAMPS)/page.stamp
ENGINE_PAGE_STAMP := $(WEB_STAMPS)/engine-page.stamp
# The build settings in effect (config/build.json and the environment
# overrides that scripts/build-config.mjs reads); rewritten only when they change.
WEB_SETTINGS := $(WEB_STAMPS)/settings
WEB_INPUTS := $(shell find web -type f ! -name '*.test.ts' ! -name '*.test.tsx') \
  vite.config.ts tsconfig.json scripts/build-config.mjs scripts/start-frame.mjs $(NPM_STAMP) $(WEB_SETTINGS) \
  $(STAMPS)/bank.stamp $(STAMPS)/static.stamp

# Outputs removed by hand are rebuilt: forget the stamps that vouch for them.
ifeq ($(wildcard dist/index.html),)
$(shell rm -f $(PAGE_STAMP))
endif
ifeq ($(wildcard build/engine-window/index.html),)
$(shell rm -f $(ENGINE_PAGE_STAMP))
endif

web: setup content $(PAGE_STAMP) $(ENGINE_PAGE_STAMP)

$(WEB_SETTINGS): FORCE
	@mkdir -p $(@D)
	@settings=$$(cat config/build.json; env | grep -E '^RULMON_(BACKEND_URL|BACKEND_ANON_KEY|SITE_ORIGIN|ERROR_REPORT_DSN|ANALYTICS_ID|APPLICATION_ID)=' | sort) \
	  && { [ "$$settings" = "$$(cat $@ 2>/dev/null)" ] || echo "$$settings" >$@; }

$(PAGE_STAMP): $(WEB_INPUTS) | setup
	npx vite build
	@touch $@

# The engine's test page, for the browser tests and the host's engine window test.
$(ENGINE_PAGE_STAMP): $(WEB_INPUTS) | setup
	npx vite build --config web/engine/testPage/vite.config.ts --logLevel error
	@touch $@

test-web: setup
	npx tsc --noEmit -p . && echo "Type check passed"
	npx vitest run
	npx playwright test
