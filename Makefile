# Entry points: `make run` and `make test` set up a fresh Debian machine,
# build, and run. Everything else is a building block of those two.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
BENCH_DIR ?= build-bench
JOBS ?= $(shell nproc)
# ccache, when the machine has it, keeps rebuilds of the several build folders cheap.
CCACHE := $(shell command -v ccache 2>/dev/null)
CMAKE_LAUNCHER := $(if $(CCACHE),-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR ?= $(CURDIR)

.PHONY: all deps build run test package test-sanitize build-sanitize fuzz fuzz-replay bench fidelity clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_LAUNCHER) >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-examples $(BUILD_DIR)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The Debian package, build/smiths_<version>_amd64.deb; scripts/check-package
# installs it, runs it and purges it again.
package: build
	cd $(BUILD_DIR) && cpack

# Clang rather than GCC: GCC's UBSan misses out-of-range float-to-int casts.
build-sanitize: deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(SANITIZE_DIR) \
	    -DCMAKE_BUILD_TYPE=Debug -DSMITH_SANITIZE=ON $(CMAKE_LAUNCHER) >/dev/null
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

test-sanitize: build-sanitize
	ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp \
	    UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# libFuzzer targets (clang, in $(FUZZ_DIR)): `make fuzz` fuzzes each for
# FUZZ_SECONDS; `make fuzz-replay` runs every kept seed and reproducer once,
# then fuzzes each target for 5 seconds. See scripts/fuzz.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

fuzz: deps
	FUZZ_DIR=$(FUZZ_DIR) JOBS=$(JOBS) scripts/fuzz run $(FUZZ_SECONDS)

fuzz-replay: deps
	FUZZ_DIR=$(FUZZ_DIR) JOBS=$(JOBS) scripts/fuzz ci

# Release build of smith and the benchmark programs in its own folder, the
# inputs made by our scripts (bench/work/), then the side-by-side table, also
# written to bench/RESULTS.md. BENCH_ROUNDS sets the rounds per job.
BENCH_ROUNDS ?= 5
bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DSMITH_BUILD_TESTS=OFF \
	    -DSMITH_BENCH=ON >/dev/null
	cmake --build $(BENCH_DIR) -j $(JOBS) --target smith measure expat_floor store_only format_floor \
	    freetype_floor kerning_check micro_benchmarks sample_repaint first_window
	bench/make_inputs.py
	bench/run.py $(BENCH_DIR) --rounds $(BENCH_ROUNDS)

# The faithful corpus painted by librsvg and by the preview of its conversion
# (faithful, then BAS): a table of differing pixels, and rsvg | preview | diff
# pictures of every case over its allowance in $(BUILD_DIR)/fidelity/ (bas/).
# librsvg sees the fonts fidelity_test sees: the tests' private configuration.
TEST_FONTS := FONTCONFIG_FILE=$(abspath $(BUILD_DIR))/tests/fonts.conf
fidelity: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_LAUNCHER) >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS) --target smith
	$(TEST_FONTS) scripts/fidelity --smith $(BUILD_DIR)/apps/smith/smith --out $(BUILD_DIR)/fidelity
	$(TEST_FONTS) scripts/fidelity --form bas --smith $(BUILD_DIR)/apps/smith/smith --out $(BUILD_DIR)/fidelity/bas

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(BENCH_DIR) out
