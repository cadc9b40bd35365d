# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Thin wrapper over the CMake presets; CMake is the build.
#   make play      install what is missing, build the release preset and start the game
#   make test      the same set-up, then every test in the release and asan presets, and the
#                  threaded ones under ThreadSanitizer
#   make install   build, then install into PREFIX (default /usr/local; PREFIX=~/.local as a user)
#   make fuzz      every fuzz target for FUZZ_SECONDS (default 300) each, in the asan preset
#   make test-arm64  cross-build the game, tools and tests for arm64 and run the tests under qemu-user
#                  (not the ones that start the built programs, which qemu-user cannot chain); no
#                  sanitizers
#   make content   regenerate the archive's pictures, sounds and texts (content/)
#   make test-stress  the release and asan tests on two busy cores: taskset -c 0,1, four at a time,
#                  each repeated until it fails (three runs), while stress-ng keeps both cores busy
#   make deb       the Debian package (debian/), checked with lintian, into build/deb/
#                  (DEB_BUILD_OPTIONS=nocheck leaves out the test run during the build)
#   make web       the game for the browser (emscripten) into build/web/: kax.html, kax.js,
#                  kax.wasm and the archives; serve the folder with any web server
#   make test-web  the page's tests in headless Chromium (Playwright, web/tests/), among them a
#                  score sent from the page to kax-collect serve

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 300
PREFIX ?= /usr/local
ARGS ?=
# What only developers need; the game is built without it.
PLAY_OPTIONS = -DKAX_BUILD_TESTS=OFF -DKAX_BUILD_BENCHMARKS=OFF -DKAX_BUILD_TOOLS=OFF
TEST_OPTIONS = -DKAX_BUILD_TESTS=ON -DKAX_BUILD_BENCHMARKS=ON -DKAX_WARNINGS_AS_ERRORS=ON

.PHONY: play build install test test-release style test-asan test-tsan test-stress test-arm64 fuzz bench content deb web test-web clean

play: build
	./build/release/bin/kax $(ARGS)

build:
	scripts/install-deps build
	cmake --preset release $(PLAY_OPTIONS)
	cmake --build --preset release -j $(JOBS)

# Configured for PREFIX, so that the man page names the installed paths.
install:
	scripts/install-deps build
	cmake --preset release $(PLAY_OPTIONS) "-DCMAKE_INSTALL_PREFIX=$(PREFIX)"
	cmake --build --preset release -j $(JOBS)
	cmake --install build/release

test: test-release style test-asan test-tsan

test-release:
	scripts/install-deps test
	cmake --preset release $(TEST_OPTIONS)
	cmake --build --preset release -j $(JOBS)
	ctest --preset release

# Formatting and naming, over the release build's compile commands.
style:
	scripts/check-style build/release

test-asan:
	scripts/install-deps test
	cmake --preset asan $(TEST_OPTIONS)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

test-tsan:
	scripts/install-deps test
	cmake --preset tsan $(TEST_OPTIONS)
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan

# The tests that wait on the clock or on other programs must hold on a loaded machine. The load ends
# with the target, also when a test fails.
STRESS_CPUS ?= 0,1
test-stress:
	scripts/install-deps stress
	cmake --preset release $(TEST_OPTIONS)
	cmake --build --preset release -j $(JOBS)
	cmake --preset asan $(TEST_OPTIONS)
	cmake --build --preset asan -j $(JOBS)
	stress-ng --cpu 2 --taskset "$(STRESS_CPUS)" --timeout 0 --quiet & load=$$!; \
	trap 'kill $$load 2>/dev/null; wait $$load 2>/dev/null' EXIT; \
	taskset -c "$(STRESS_CPUS)" ctest --preset release -j 4 --repeat until-fail:3 && \
	taskset -c "$(STRESS_CPUS)" ctest --preset asan -j 4 --repeat until-fail:3

test-arm64:
	scripts/install-deps arm64
	cmake --preset arm64 $(TEST_OPTIONS)
	cmake --build --preset arm64 -j $(JOBS)
	ctest --preset arm64 -j $(JOBS)

fuzz:
	scripts/install-deps test
	cmake --preset asan $(TEST_OPTIONS) -DKAX_FUZZ_LONG_SECONDS=$(FUZZ_SECONDS)
	cmake --build --preset asan -j $(JOBS) --target fuzz

bench:
	scripts/install-deps bench
	cmake --preset release $(TEST_OPTIONS)
	cmake --build --preset release -j $(JOBS) --target kax-bench
	./build/release/bin/kax-bench

content:
	scripts/install-deps content
	$(MAKE) -C content

# dpkg-buildpackage writes beside the source folder; the results move to build/deb/.
deb:
	scripts/install-deps deb
	dpkg-buildpackage -us -uc -b
	mkdir -p build/deb
	mv ../kax_$$(dpkg-parsechangelog -S Version)_* ../kax-dbgsym_$$(dpkg-parsechangelog -S Version)_* \
	  ../kax-tools_$$(dpkg-parsechangelog -S Version)_* ../kax-tools-dbgsym_$$(dpkg-parsechangelog -S Version)_* \
	  build/deb/ 2>/dev/null || true
	lintian --fail-on error --tag-display-limit 0 build/deb/kax_*.changes

web:
	scripts/install-deps web
	JOBS=$(JOBS) web/build

# playwright-core drives the system's Chromium; it never downloads a browser of its own. The
# collector and its key tools, from the release build, serve the page to the sending test.
test-web: web
	scripts/install-deps test
	cmake --preset release $(TEST_OPTIONS)
	cmake --build --preset release -j $(JOBS) --target kax-collect hiscore-keygen hiscore-compose stgpack
	cd web/tests && npm ci --no-audit --no-fund --loglevel=error
	node --test web/tests/

clean:
	rm -rf build
