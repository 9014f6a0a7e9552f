# Hosted account service schema and the local service used in development and tests.
#   make service-start   PostgreSQL + the local account service until Ctrl-C; prints the demo accounts
#   make test-service    starts both on free ports, runs the schema, service and account-layer tests, stops them
.PHONY: test-service service-start
test-service: setup
	npx vitest run --config service/vitest.config.ts

service-start: setup
	npx tsx service/local/start.ts
