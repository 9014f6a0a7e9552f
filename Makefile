# Rulmon: one build for content, page and desktop host.
#   make run    set up this machine, build everything and start the program
#   make test   set up, build, then run every check and test suite
SHELL := /bin/bash
.DEFAULT_GOAL := build
.PHONY: setup build run test lint

NPM_STAMP := node_modules/.package-lock.json

# A local service moved with RULMON_SERVICE_PORT is where the program built
# beside it calls, unless RULMON_BACKEND_URL names another address.
ifneq ($(RULMON_SERVICE_PORT),)
ifeq ($(RULMON_BACKEND_URL),)
export RULMON_BACKEND_URL := http://127.0.0.1:$(RULMON_SERVICE_PORT)
endif
endif

setup: $(NPM_STAMP)
	@./scripts/setup-system.sh

# npm ci only when the lock file changed since the last install.
$(NPM_STAMP): package-lock.json
	@./scripts/setup-system.sh
	npm ci --no-audit --no-fund
	@touch $@

include content/content.mk
include web/web.mk
include service/service.mk
include src/host.mk

build: setup content web host

# Lint and format check of the page, content, service and test code; files, exports
# and dependencies nothing uses (knip.jsonc).
lint: setup
	npx eslint .
	npx prettier --check .
	npx knip --no-config-hints

test: build
	$(MAKE) --no-print-directory lint
	$(MAKE) --no-print-directory test-content
	$(MAKE) --no-print-directory test-web
	$(MAKE) --no-print-directory test-service
	$(MAKE) --no-print-directory test-host
