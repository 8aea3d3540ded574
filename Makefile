# Thin wrappers over CMake presets. See README.md.
.PHONY: all deps build test test-sanitize test-tsan play bench fuzz-smoke clean
NPROC := $(shell nproc)

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(NPROC)

test: build
	@ctest --preset default -j $(NPROC)

test-sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(NPROC)
	@ctest --preset sanitize -j $(NPROC)

test-tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(NPROC)
	@ctest --preset tsan -j $(NPROC) -L threads

play: build
	@build/default/game $(ARGS)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(NPROC) --target game_bench
	@mkdir -p build/bench
	@build/release/game_bench --benchmark_out=build/bench/results.json --benchmark_out_format=json

fuzz-smoke: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(NPROC) --target fuzz_all
	@scripts/fuzz-smoke build/fuzz

clean:
	rm -rf build
