# Desktop host (C++20, CMake): executable build/host/rulmon with the page
# build dist/ compiled in, and its tests (unit, real window under Xvfb,
# format, and the unit tests again under sanitizers with short fuzz runs).
.PHONY: host host-all host-sanitizers check-format-host test-host run bench-host fuzz-host-long

HOST_BUILD := build/host
HOST_ASAN := build/host-asan
HOST_TSAN := build/host-tsan
HOST_JOBS := $(shell nproc)
HOST_FLAGS := -DRULMON_WERROR=ON
# Sanitizer builds use clang, whose libFuzzer the address build needs.
HOST_SAN_FLAGS := $(HOST_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
HOST_CPP_FILES = $(shell find src tests/host -name '*.cpp' -o -name '*.h')

# Configured once, with Ninja (a build tree made earlier keeps its
# generator); the build itself configures again when a CMake file changes.
# Lines that report no work are left out, so a build with nothing to do
# prints nothing.
$(HOST_BUILD)/CMakeCache.txt: | setup web
	cmake -S src -B $(HOST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(HOST_FLAGS)

HOST_IDLE_LINES := ^\[ *[0-9]+%\] Built target |^Consolidate compiler generated dependencies|^g?make\[[0-9]+\]: (Entering|Leaving) directory|^\[0/[0-9]+\] Re-checking globbed directories|^ninja: no work to do

# host_build(TARGETS): builds TARGETS (all when empty) in the release build folder.
host_build = set -o pipefail; cmake --build $(HOST_BUILD) -j $(HOST_JOBS) $(if $(1),--target $(1)) \
  | { grep --line-buffered -v -E '$(HOST_IDLE_LINES)' || true; }

# `make build` and `make run` make the program only; the test builds, unit
# tests and bench programs are made by the targets that run them.
host: setup web $(HOST_BUILD)/CMakeCache.txt
	@$(call host_build,rulmon)

host-all: setup web $(HOST_BUILD)/CMakeCache.txt
	@$(call host_build,)

# Only the unit tests (and in the address build the fuzz targets) are built there.
host-sanitizers: setup
	cmake -S src -B $(HOST_ASAN) $(HOST_SAN_FLAGS) -DRULMON_SANITIZE=address
	cmake --build $(HOST_ASAN) -j $(HOST_JOBS) --target unit-tests
	cmake -S src -B $(HOST_TSAN) $(HOST_SAN_FLAGS) -DRULMON_SANITIZE=thread
	cmake --build $(HOST_TSAN) -j $(HOST_JOBS) --target unit-tests

check-format-host: setup
	@echo "clang-format --dry-run --Werror (C++ of src/ and tests/host/)"
	@clang-format --dry-run --Werror $(HOST_CPP_FILES)

test-host: setup host-all host-sanitizers check-format-host
	cd $(HOST_BUILD) && ctest --output-on-failure -j $(HOST_JOBS)
	cd $(HOST_ASAN) && ctest --output-on-failure -j $(HOST_JOBS) -L 'unit|fuzz'
	cd $(HOST_TSAN) && ctest --output-on-failure -j $(HOST_JOBS) -L unit

# The program with the local account service (kept in the user's data folder)
# beside it. Ctrl-C is how a learner ends it: the program's 130 is no failure.
# Without a display no window can open: one line says so, before anything is
# built or started.
ifneq ($(filter run,$(MAKECMDGOALS)),)
ifeq ($(DISPLAY)$(WAYLAND_DISPLAY),)
$(error make run needs a display for the program's window: DISPLAY and WAYLAND_DISPLAY are not set; nothing was started)
endif
endif
run: build
	@node service/local/run.mjs "$(HOST_BUILD)/rulmon" || [ $$? -eq 130 ]

# Figures, not tests: serving against plain decoding, start to home screen
# drawn against a bare window, fetch + parse of the bank in the web view, then
# the test screen's tick, answer and search in the window and the main
# module's size, then the growth of the web view's local-storage files while
# the whole-bank topic test is left alone a minute and answered 20 times, and
# its resume after a restart. Runs on its own display with its own web view
# data folder.
# Then `make run` to the home screen against the program started directly
# (scripts/bench-run.sh).
# BENCH_BEFORE names an earlier test build of the host (as built into
# build/host/tests/rulmon-test) that takes its turn in every start-up round.
BENCH_RUNS ?= 9
BENCH_SCREEN_ROUNDS ?= 5
BENCH_BEFORE ?=
bench-host: host
	@$(call host_build,rulmon-bench rulmon-bare-window rulmon-test)
	XDG_DATA_HOME=$(CURDIR)/$(HOST_BUILD)/bench-data xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '\
	  $(HOST_BUILD)/rulmon-bench $(HOST_BUILD)/tests/rulmon-test $(HOST_BUILD)/rulmon-bare-window $(BENCH_RUNS) "$(BENCH_BEFORE)" && \
	  node src/bench/screens.mjs $(HOST_BUILD)/tests/rulmon-test dist $(BENCH_SCREEN_ROUNDS) && \
	  node src/bench/storage.mjs $(HOST_BUILD)/tests/rulmon-test'
	./scripts/bench-run.sh $(BENCH_RUNS)

# A long fuzz run of one target (FUZZ_TARGET: fuzz_address or fuzz_bridge;
# FUZZ_SECONDS, default 3600).
FUZZ_TARGET ?= fuzz_address
FUZZ_SECONDS ?= 3600
fuzz-host-long: host-sanitizers
	$(HOST_ASAN)/tests/$(FUZZ_TARGET) -max_total_time=$(FUZZ_SECONDS) -timeout=5 \
	  $(HOST_ASAN)/tests/$(FUZZ_TARGET)-corpus \
	  $(if $(filter fuzz_bridge,$(FUZZ_TARGET)),-dict=tests/host/bridge/fuzz.dict tests/host/bridge/fuzz_seeds,tests/host/fuzz-seeds)
