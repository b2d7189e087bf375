# The two commands a newcomer needs: `make run` plays, `make test` checks everything.
# Each first installs the Debian packages the project needs (scripts/setup).
JOBS ?= $(shell nproc)

.PHONY: run test setup build-% test-% bench tsan tidy format clean

run: setup build-release
	./build/release/app/dino-shooter $(ARGS)

test: setup test-dev test-asan

setup:
	@bash scripts/setup

build-%:
	@cmake --preset $* >/dev/null
	@cmake --build --preset $* -j $(JOBS)
	@ln -sf build/dev/compile_commands.json compile_commands.json 2>/dev/null || true

test-%: build-%
	ctest --preset $* -j $(JOBS)

bench: setup build-release
	./build/release/bench/engine_bench --benchmark_format=json

tsan: setup test-tsan

tidy: build-dev
	run-clang-tidy -p build/dev -quiet 'platform|game|app'

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build compile_commands.json
