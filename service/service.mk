# Hosted account service schema and the local service used in development and tests.
.PHONY: test-service
test-service: setup
