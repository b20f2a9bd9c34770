# Entry points: `make run` and `make test` set up a fresh Debian machine,
# build, and run. Everything else is a building block of those two.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: all deps build run test test-sanitize build-sanitize fuzz fuzz-replay clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-examples $(BUILD_DIR)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Clang rather than GCC: GCC's UBSan misses out-of-range float-to-int casts.
build-sanitize: deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(SANITIZE_DIR) \
	    -DCMAKE_BUILD_TYPE=Debug -DSMITH_SANITIZE=ON >/dev/null
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

test-sanitize: build-sanitize
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# libFuzzer targets (clang, in $(FUZZ_DIR)): `make fuzz` fuzzes each for
# FUZZ_SECONDS; `make fuzz-replay` runs every kept seed and reproducer once,
# then fuzzes each target for 10 seconds. See scripts/fuzz.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

fuzz: deps
	FUZZ_DIR=$(FUZZ_DIR) JOBS=$(JOBS) scripts/fuzz run $(FUZZ_SECONDS)

fuzz-replay: deps
	FUZZ_DIR=$(FUZZ_DIR) JOBS=$(JOBS) scripts/fuzz ci

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) out
