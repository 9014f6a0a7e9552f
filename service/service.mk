# Hosted account service schema and the local service used in development and tests.
#   make service-start   PostgreSQL + the local account service until Ctrl-C; prints the demo accounts
#   make test-service    starts both on free ports, runs the schema, service and account-layer tests, stops them
.PHONY: test-service service-start

# The tests' temporary folders are made under one whose path holds a space and
# a letter beyond ASCII, as a learner's may; under root the server's user
# passes through it to the throwaway clusters.
test-service: setup
	@tmp="$$(mktemp -d "$${TMPDIR:-/tmp}/rulmon tests ё-XXXXXX")" && chmod 711 "$$tmp" && \
	  { TMPDIR="$$tmp" npx vitest run --config service/vitest.config.ts; status=$$?; rm -rf "$$tmp"; exit $$status; }

service-start: setup
	npx tsx service/local/start.ts
