# Desktop host (C++20, CMake): executable build/host/rulmon with the page
# build dist/ compiled in, and its tests (unit, real window under Xvfb, fuzz).
.PHONY: host test-host run bench-host fuzz-host-long

HOST_BUILD := build/host
HOST_JOBS := $(shell nproc)

host: setup web
	cmake -S src -B $(HOST_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(HOST_BUILD) -j $(HOST_JOBS)

test-host: setup host
	cd $(HOST_BUILD) && ctest --output-on-failure -j $(HOST_JOBS)

# The program with the local account service (kept in the user's data folder) beside it.
run: build
	node --import tsx service/local/run.ts $(HOST_BUILD)/rulmon

# Figures, not tests: serving against plain decoding, and start-up time.
# Runs on its own display with its own web view data folder.
bench-host: host
	XDG_DATA_HOME=$(CURDIR)/$(HOST_BUILD)/bench-data xvfb-run -a -s "-screen 0 1280x1024x24" \
	  $(HOST_BUILD)/rulmon-bench $(HOST_BUILD)/tests/rulmon-test 5

# A long fuzz run of the request-address handling (FUZZ_SECONDS, default 3600).
FUZZ_SECONDS ?= 3600
fuzz-host-long: host
	$(HOST_BUILD)/tests/fuzz_address -max_total_time=$(FUZZ_SECONDS) -timeout=5 \
	  $(HOST_BUILD)/tests/fuzz-corpus tests/host/fuzz-seeds
