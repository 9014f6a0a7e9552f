# Desktop host (C++20, CMake).
.PHONY: host test-host
host: setup

test-host: setup
