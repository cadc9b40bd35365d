# Thin wrapper over the CMake presets; CMake is the build.
#   make play      install what is missing, build the release preset and start the game
#   make test      the same set-up, then every test in the release and asan presets, and the
#                  threaded ones under ThreadSanitizer
#   make test-arm64  cross-build everything for arm64 and run the tests under qemu-user (not the
#                  ones that start the built programs, which qemu-user cannot chain); no sanitizers
#   make content   regenerate the archive's pictures, sounds and texts (content/)

JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: play build test test-release test-asan test-tsan test-arm64 bench content clean

play: build
	./build/release/bin/kax $(ARGS)

build:
	scripts/install-deps build
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

test: test-release test-asan test-tsan

test-release:
	scripts/install-deps test
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	ctest --preset release

test-asan:
	scripts/install-deps test
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

test-tsan:
	scripts/install-deps test
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan

test-arm64:
	scripts/install-deps arm64
	cmake --preset arm64
	cmake --build --preset arm64 -j $(JOBS)
	ctest --preset arm64 -j $(JOBS)

bench: build
	./build/release/bin/kax-bench

content:
	scripts/install-deps content
	$(MAKE) -C content

clean:
	rm -rf build
