# The two commands a newcomer needs: `make run` plays, `make test` checks everything.
# Each first installs the Debian packages the project needs (scripts/setup).
JOBS ?= $(shell nproc)
# Checkouts in different folders share the compiler cache.
export CCACHE_BASEDIR ?= $(CURDIR)

# The tests that exercise more than one thread; `make test` also runs them under
# ThreadSanitizer (a GoogleTest filter over engine_core_tests).
THREADED_TESTS ?= MainThread*
# The sound path's threaded tests: the sample ring and the SDL device's callback.
THREADED_HOST_TESTS ?= AudioRingThreads.*:AudioOutput.*
# The game's sounds and the models' pictures made ahead on workers while the boot screen shows.
THREADED_SOUND_TESTS ?= SoundBankThreads.*
THREADED_ART_TESTS ?= ModelPicturesThreads.*
# Window tests (label window) draw in a real window: `make test` gives them a virtual X
# server with Mesa's software GL, whether or not the machine has a display of its own.
XVFB ?= xvfb-run -a -s "-screen 0 1280x720x24"

.PHONY: run test setup build-% test-% test-threads build-web test-web web serve-web test-browser package bench soak tsan fuzz tidy format clean screenshots

run: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target dino-shooter
	./build/release/app/dino-shooter $(ARGS)

# Then the web build: its tests under Node, and the page in Chromium on an emulated phone.
test: setup test-dev test-threads test-asan test-web test-browser

# The advertising SDK calls back from its own thread: its tests and the game's ad tests run
# under TSan too, and so do the sound ring, the sound device's callback and the sounds made
# ahead.
test-threads:
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS) --target engine_core_tests adsdk_tests game_ads_tests engine_host_tests game_sound_tests game_art_tests
	TSAN_OPTIONS=halt_on_error=1 ./build/tsan/tests/platform/engine/core/engine_core_tests --gtest_filter='$(THREADED_TESTS)'
	SDL_AUDIODRIVER=dummy TSAN_OPTIONS=halt_on_error=1 ./build/tsan/tests/platform/engine/host/engine_host_tests --gtest_filter='$(THREADED_HOST_TESTS)'
	TSAN_OPTIONS=halt_on_error=1 ./build/tsan/tests/platform/adsdk/adsdk_tests
	TSAN_OPTIONS=halt_on_error=1 ./build/tsan/tests/game/ads/game_ads_tests
	TSAN_OPTIONS=halt_on_error=1 ./build/tsan/tests/game/art/game_sound_tests --gtest_filter='$(THREADED_SOUND_TESTS)'
	TSAN_OPTIONS=halt_on_error=1 ./build/tsan/tests/game/art/game_art_tests --gtest_filter='$(THREADED_ART_TESTS)'

setup:
	@bash scripts/setup

# The web build (preset web, in build/wasm): the libraries come from Debian's source packages,
# built once by scripts/web-libraries into build/web-libs/ (a second run finds them there);
# the tests that need no operating system run under Node.
build-web: setup
	@libs="$$(JOBS=$(JOBS) bash scripts/web-libraries)" && cmake --preset web -DDINO_WEB_LIBS="$$libs" >/dev/null
	@cmake --build --preset web -j $(JOBS)

test-web: build-web
	ctest --preset web -j $(JOBS)

# The page: build/web/ holds everything a static server needs (index.html, the game's
# JavaScript, its wasm and the font data); serve-web serves it on this machine only
# (HOST=0.0.0.0 make serve-web lets a phone on the same network in: see the README).
web: build-web
	@rm -rf build/web && mkdir -p build/web
	@cp app/web/index.html build/wasm/page/dino-shooter.js build/wasm/page/dino-shooter.wasm \
		build/wasm/page/dino-shooter.data build/wasm/page/dino-shooter.worker.js build/web/
	@echo "build/web: $$(du -sh build/web | cut -f1)"

serve-web: web
	node app/web/serve.mjs build/web $(or $(PORT),8080)

# The desktop game as a Debian package (build/release/dino-shooter_*.deb), then unpacked and
# played from where it installs (scripts/test-package).
package: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target dino-shooter dino-shooter-icon
	@cd build/release && cpack -G DEB >/dev/null && ls dino-shooter_*.deb
	bash scripts/test-package

# The page in Debian's Chromium on an emulated landscape phone (tests/web/browser.mjs):
# playwright-core from npm drives the browser found on PATH; it never downloads one.
test-browser: web
	@cd tests/web && npm ci --no-audit --no-fund --silent
	node tests/web/browser.mjs build/web

build-%:
	@cmake --preset $* >/dev/null
	@cmake --build --preset $* -j $(JOBS)
	@ln -sf build/dev/compile_commands.json compile_commands.json 2>/dev/null || true

test-%: build-%
	$(XVFB) ctest --preset $* -j $(JOBS)

bench: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target engine_bench world_bench mission_bench render_bench sound_bench launch_bench
	./build/release/bench/engine_bench --benchmark_format=json
	./build/release/bench/world_bench --benchmark_format=json
	./build/release/bench/mission_bench --benchmark_format=json
	./build/release/bench/sound_bench --benchmark_format=json
	xvfb-run -a -s "-screen 0 1280x720x24" ./build/release/bench/render_bench --benchmark_format=json
	xvfb-run -a -s "-screen 0 1280x720x24" ./build/release/bench/launch_bench --benchmark_format=json

# A thousand missions in one process, through the menus and the results screen (tests/soak);
# SOAK_PRESET=asan plays them under AddressSanitizer and LeakSanitizer.
SOAK_PRESET ?= release
SOAK_MISSIONS ?= 1000
soak: setup
	@cmake --preset $(SOAK_PRESET) >/dev/null
	@cmake --build --preset $(SOAK_PRESET) -j $(JOBS) --target dino_soak
	./build/$(SOAK_PRESET)/tests/soak/dino_soak --missions $(SOAK_MISSIONS)

tsan: setup test-tsan

# Every screen and arena at 1920x1080 and 2400x1080 into build/screenshots/, each checked for
# overflowing text, widgets off screen, unknown pictures and blank frames; then the README's
# small copies in docs/screenshots/.
README_SHOTS ?= main_menu gun_shop arena1 arena4_overview results_won level_fight
screenshots: setup
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS) --target dino-shooter screens_tool
	ctest --preset dev -R '^screenshots$$' --output-on-failure
	@mkdir -p docs/screenshots
	@for shot in $(README_SHOTS); do \
		./build/dev/tests/screens/screens_tool shrink build/screenshots/$$shot-1920x1080.png docs/screenshots/$$shot.png 960 || exit 1; \
	done

# libFuzzer with clang on every input from outside the process (scripts/fuzz says how);
# FUZZ_RUNS=N for a shorter or longer run. The corpus it grows is replayed by `make test`.
FUZZERS ?= prefs_file save_path web_address command_line scenario transcript
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZERS))
	FUZZERS="$(FUZZERS)" bash scripts/fuzz

tidy: build-dev
	run-clang-tidy -p build/dev -quiet 'platform|game|app'

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build compile_commands.json
