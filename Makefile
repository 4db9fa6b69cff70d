# One-command set-up on a fresh Debian 12 machine (as root):
#   make run   installs what the build needs, builds the release configuration, starts the game
#   make test  installs what the tests need, builds the sanitizer configuration, runs every test
SHELL := /bin/bash
JOBS ?= $(shell nproc)

BUILD_PACKAGES := cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev \
	libsdl2-image-dev libcurl4-openssl-dev nlohmann-json3-dev librsvg2-bin fonts-dejavu-core \
	fonts-noto-cjk ccache
# The browser build: Debian's emscripten and the tools that fetch and unpack Debian's sources of
# the libraries it builds for WebAssembly.
WEB_PACKAGES := emscripten dpkg-dev librsvg2-bin nlohmann-json3-dev
# Its test: Debian's chromium, and npm for puppeteer-core (a node that brings its own npm, as
# NodeSource's does, conflicts with Debian's npm package, so that one is only asked for when
# there is no npm).
WEB_TEST_PACKAGES := $(WEB_PACKAGES) chromium $(if $(shell command -v npm 2>/dev/null),,npm)
TEST_PACKAGES := $(BUILD_PACKAGES) libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev \
	xvfb mono-mcs mono-runtime clang clang-format $(WEB_TEST_PACKAGES)
# What regenerates the shipped font cuts (content/fonts, committed): make fonts.
FONT_PACKAGES := fonttools python3-fonttools fonts-dejavu-core fonts-noto-cjk
CCACHE := $(shell command -v ccache 2>/dev/null)
CMAKE_COMMON := -G Ninja $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: all build run test check deps-build deps-test clean format format-check bench fuzz fuzz-smoke fonts

all: build

deps-build:
	@tools/install-packages.sh $(BUILD_PACKAGES)

deps-test:
	@tools/install-packages.sh $(TEST_PACKAGES)

build: deps-build
	cmake -S . -B build $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DGD_BUILD_TESTS=OFF
	cmake --build build -j $(JOBS)

# With a display the game opens its window; without one it runs headless and leaves a picture
# of its last frame.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		build/bin/gearduel; \
	else \
		echo "no display (\$$DISPLAY and \$$WAYLAND_DISPLAY are unset): running headless for 10 s of game time"; \
		build/bin/gearduel --headless --seconds 10 --screenshot build/screenshots/last-frame.png && \
		echo "the last frame is in $(CURDIR)/build/screenshots/last-frame.png"; \
	fi

# Line tables only (-g1): sanitizer reports keep their file:line, and the folder is smaller. The
# benchmarks are built here too, so that they keep building, but not run.
test: deps-test format-check
	cmake -S . -B build-test $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DGD_SANITIZE=ON -DGD_BUILD_TESTS=ON -DGD_BUILD_BENCH=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS) --timeout 300
	@if command -v clang++ >/dev/null 2>&1; then $(MAKE) --no-print-directory fuzz-smoke; \
	 else echo "clang++ not installed: the fuzz harnesses are skipped"; fi
	@if command -v chromium >/dev/null 2>&1 && command -v emcc >/dev/null 2>&1; then \
	   $(MAKE) --no-print-directory web-browser-test; \
	 else echo "chromium or emcc not installed: the browser test is skipped"; fi

# The browser build (build-web/): the third-party libraries built for WebAssembly into a cache
# outside the tree (GD_WEB_CACHE, ~/.cache/gearduel-web; a second build reuses them), then the
# game. make web-run serves it on 127.0.0.1 (WEB_PORT, 8000).
WEB_PORT ?= 8000
.PHONY: web web-run test-web web-browser-test deps-web deps-test-web
deps-web:
	@tools/install-packages.sh $(WEB_PACKAGES)
	@tools/web/add-deb-src.sh

deps-test-web: deps-web
	@tools/install-packages.sh $(WEB_TEST_PACKAGES)

web: deps-web
	tools/web/build-deps.sh build-web/deps $(JOBS)
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release \
		-DGD_BUILD_TESTS=OFF -DGD_WEB_DEPS=$(CURDIR)/build-web/deps
	NODE_PATH=/usr/share/nodejs cmake --build build-web -j $(JOBS)
	@echo "the page is in $(CURDIR)/build-web (make web-run serves it)"

web-run: web
	node tools/web/serve.mjs build-web $(WEB_PORT)

# The browser test (tests/web/browser-test.mjs): part of make test when chromium and emcc are
# there; screenshots and console logs go to build-web/screens/.
test-web: deps-test-web web-browser-test

web-browser-test: web
	@tools/web/install-driver.sh
	node tests/web/browser-test.mjs build-web

# The fast inner loop: the tests of the folders named in T (make check T=screens, T="ui engine"),
# or of the folders the uncommitted change reaches, built in build-check/ without sanitizers and
# run; no format check, no fuzz smoke (tests/check.sh).
check:
	@JOBS=$(JOBS) tests/check.sh $(T)

# libFuzzer harnesses (tests/fuzz), built with clang into build-fuzz/.
FUZZ_SECONDS ?= 600
FUZZ_CMAKE = cmake -S . -B build-fuzz $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
	-DCMAKE_CXX_COMPILER=clang++ -DGD_FUZZ=ON

# A short run of every harness (part of make test when clang is there).
fuzz-smoke:
	$(FUZZ_CMAKE) -DGD_FUZZ_SECONDS=30
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	cd build-fuzz && ctest --output-on-failure -j $(JOBS)

# The long run: FUZZ_SECONDS each (10 minutes unless told otherwise).
fuzz: deps-test
	$(FUZZ_CMAKE) -DGD_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	cd build-fuzz && ctest --output-on-failure -j $(JOBS) --timeout $$(( $(FUZZ_SECONDS) * 2 + 120 ))

# The soak (tests/soak/soak.sh): SOAK_BATTLES headless autoplay battles of the sanitizer build with
# leak detection, the advert simulator failing 30 % of loads and shows; checks the exit status, the
# sanitizers' silence, every result screen and the saved level, and prints the figures.
# SOAK_BUILD_DIR is the sanitizer build folder (the one make test configures unless told).
SOAK_BUILD_DIR ?= build-test
SOAK_BATTLES ?= 200
SOAK_SEED ?= 1
.PHONY: soak
soak: deps-test
	@# GNU time measures the peak memory; without it the soak still runs and says so.
	-@tools/install-packages.sh time
	cmake -S . -B $(SOAK_BUILD_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DGD_SANITIZE=ON -DGD_BUILD_TESTS=ON
	cmake --build $(SOAK_BUILD_DIR) -j $(JOBS) --target gearduel gearduel-save
	tests/soak/soak.sh --build-dir $(SOAK_BUILD_DIR) --battles $(SOAK_BATTLES) --seed $(SOAK_SEED)

bench: deps-test
	cmake -S . -B build $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DGD_BUILD_BENCH=ON
	cmake --build build -j $(JOBS)

# The fonts cut to the characters of the shipped text (content/fonts/README.md).
fonts:
	@tools/install-packages.sh $(FONT_PACKAGES)
	tools/fonts/subset.py

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails on any file that clang-format would change (make format mends them).
format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror && echo "format-check: every file is formatted"

clean:
	rm -rf build build-test build-fuzz build-check build-web
