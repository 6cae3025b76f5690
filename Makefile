# Two commands on a fresh machine: `make run` and `make test`.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
FUZZ       ?= fuzz_CSV
RUNS       ?= 1000000
JOBS       ?= $(shell nproc)

# ccache, when present, shares compiled objects between checkouts of the tree.
CCACHE := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
CMAKE_LAUNCHER := -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
export CCACHE_BASEDIR := $(abspath $(CURDIR)/..)
export CCACHE_NOHASHDIR := 1
endif

.PHONY: all deps configure build run test test-asan bench fuzz fuzz-run clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_LAUNCHER) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run-program $(BUILD)/src/krumex

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer; fails
# when any process of it wrote a sanitizer report (scripts/test-asan).
test-asan: deps
	@cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKRUMEX_SANITIZE=ON $(CMAKE_LAUNCHER) >/dev/null
	@cmake --build $(BUILD_ASAN) -j $(JOBS)
	@bash scripts/test-asan $(BUILD_ASAN) $(JOBS)

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRUMEX_BENCH=ON $(CMAKE_LAUNCHER) >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@verfehlt=""; \
	for b in build-bench/bench/bench_*; do \
		[ -f "$$b" ] && [ -x "$$b" ] || continue; \
		QT_QPA_PLATFORM=offscreen "$$b" || verfehlt="$$verfehlt $${b##*/}"; \
	done; \
	if [ -n "$$verfehlt" ]; then echo "make bench: targets missed in$$verfehlt"; exit 1; fi; \
	echo "make bench: every bench met its targets"

# libFuzzer targets of the readers (fuzz/), built with clang++ under
# AddressSanitizer and UndefinedBehaviorSanitizer. Not part of CI.
fuzz: deps
	@cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DKRUMEX_FUZZ=ON $(CMAKE_LAUNCHER) >/dev/null
	@cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_alle

# One target for RUNS executions: make fuzz-run FUZZ=fuzz_CSV RUNS=10000000
fuzz-run: fuzz
	@bash scripts/fuzz-run $(BUILD_FUZZ) $(FUZZ) $(RUNS)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) build-bench $(BUILD_FUZZ)
