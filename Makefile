# Three builds: release x86-64 (build/), i386 under qemu (build-i386/) and
# address/undefined-behaviour sanitizers (build-asan/).
JOBS ?= $(shell nproc)
CMAKE ?= cmake
GEN = -G Ninja

.PHONY: all run test test-release test-i386 test-asan bench clean \
        build/build.ninja build-i386/build.ninja build-asan/build.ninja

all: release

build/build.ninja:
	@$(CMAKE) -S . -B build $(GEN) -DCMAKE_BUILD_TYPE=Release >/dev/null

build-i386/build.ninja:
	@$(CMAKE) -S . -B build-i386 $(GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/i386.cmake >/dev/null

build-asan/build.ninja:
	@$(CMAKE) -S . -B build-asan $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTALVORO_SANITIZE=ON >/dev/null

release: build/build.ninja
	@$(CMAKE) --build build -j $(JOBS)

# Builds the program alone (not the tests and tools) before proving the example.
run: build/build.ninja
	@$(CMAKE) --build build -j $(JOBS) --target talvoro
	./build/talvoro --input_file examples/agatha.p

test: test-release test-i386 test-asan

test-release: build/build.ninja
	$(CMAKE) --build build -j $(JOBS)
	cd build && ctest -j $(JOBS) --output-on-failure

test-i386: build-i386/build.ninja
	$(CMAKE) --build build-i386 -j $(JOBS) --target unit_tests
	cd build-i386 && ctest -j $(JOBS) --output-on-failure -L unit

test-asan: build-asan/build.ninja
	$(CMAKE) --build build-asan -j $(JOBS) --target unit_tests
	cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest -j $(JOBS) --output-on-failure -L unit

bench: build/build.ninja
	$(CMAKE) --build build -j $(JOBS) --target run_bench

clean:
	rm -rf build build-i386 build-asan
