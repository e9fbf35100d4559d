# RUX: `make run` and `make test` do all set-up on a fresh Debian 12 machine.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20
# The fuzz targets run side by side, one process each: their time is bounded, not their share
# of the cores.
FUZZ_JOBS ?= 9
CMAKE_FLAGS ?= -G Ninja

.PHONY: all deps deps-measure build run check-dependencies check-owners format-check test test-unit test-asan test-tsan test-fuzz fuzz-long bench measure-fidelity clean
# Where each build's test programs leave their reports (for the summary of skipped tests).
RESULTS = test-results

all: build

deps:
	@./scripts/install-deps

# The peer players the fidelity measurements and probe tests compare RUX with.
deps-measure:
	@./scripts/install-deps measure

build/build.ninja: CMakeLists.txt
	cmake -S . -B build $(CMAKE_FLAGS)

build: deps build/build.ninja
	cmake --build build -j $(JOBS)

# Only what RUX and ruxtool are made of: the tests and benchmarks are built by make test.
run: deps build/build.ninja
	cmake --build build -j $(JOBS) --target rux ruxtool
	./build/rux $(ARGS)

# Every #include against the table of allowed dependencies (scripts/check-dependencies).
check-dependencies:
	@./scripts/check-dependencies

# Segments set only by the arena layout, event bits taken apart only in note_event.h.
check-owners:
	@./scripts/check-owners

# Whether the code is laid out as .clang-format says; changes nothing.
format-check: deps
	@./scripts/check-format

# Every test: the dependency and owner checks, the suite, the suite again under AddressSanitizer
# and UndefinedBehaviorSanitizer, the thread tests under ThreadSanitizer, and every fuzz target
# for a bounded time; then which tests were skipped, and why. The probes of MOD playback compare
# with openmpt123 (deps-measure).
test: check-dependencies check-owners format-check deps deps-measure test-unit test-asan test-tsan test-fuzz
	@./scripts/report-skipped build build-asan build-tsan

test-unit: build
	rm -rf build/$(RESULTS)
	cd build && GTEST_OUTPUT=xml:$(CURDIR)/build/$(RESULTS)/ ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B build-asan $(CMAKE_FLAGS) -DRUX_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-asan -j $(JOBS)
	rm -rf build-asan/$(RESULTS)
	cd build-asan && GTEST_OUTPUT=xml:$(CURDIR)/build-asan/$(RESULTS)/ ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -LE e2e

test-tsan: deps
	cmake -S . -B build-tsan $(CMAKE_FLAGS) -DRUX_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-tsan -j $(JOBS) --target rux_threads_tests
	rm -rf build-tsan/$(RESULTS)
	cd build-tsan && GTEST_OUTPUT=xml:$(CURDIR)/build-tsan/$(RESULTS)/ TSAN_OPTIONS=halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -L threads

test-fuzz: deps
	cmake -S . -B build-fuzz $(CMAKE_FLAGS) -DRUX_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS) --target rux_fuzz_targets
	./scripts/run-fuzz build-fuzz/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The long fuzzing run: ten minutes a target, the targets side by side at low priority.
fuzz-long:
	$(MAKE) test-fuzz FUZZ_SECONDS=600 FUZZ_JOBS=$(JOBS)

bench: build
	./scripts/run-bench

# RUX, openmpt123 and xmp on the shared corpus's four-track modules and the MODs of Debian's
# game packages (fetched into build/debian-mods), scored against openmpt123.
measure-fidelity: deps-measure build
	[ -d build/debian-mods ] || ./scripts/fetch-debian-mods build/debian-mods
	./scripts/measure-fidelity ../shared/corpus/real ../shared/corpus/fidelity ../shared/corpus/foreign build/debian-mods

clean:
	rm -rf build build-asan build-tsan build-fuzz
