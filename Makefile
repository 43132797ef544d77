# Thin front door; CMake does the work.
JOBS  ?= $(shell nproc)
BUILD ?= build
ASAN  ?= build-asan
WIN   ?= build-win
WINGUI ?= build-windows
DIST  ?= dist/windows
FUZZ  ?= build-fuzz
CMAKE_FLAGS ?=

.PHONY: all deps build run run-alone demo test unit-asan windows-build windows-test windows bench fuzz fuzz-short clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The palette over the stand-in IDE, so a first run shows it working.
run: build
	scripts/demo $(BUILD)

demo: run

# The palette alone on the demo data, for a machine where the IDE itself runs.
run-alone: build
	scripts/demo-data $(BUILD)
	KWIMP_PROFILE_DIR="$(CURDIR)/$(BUILD)/demo" $(BUILD)/app/kwimp $(BUILD)/demo

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	$(MAKE) unit-asan
	$(MAKE) fuzz-short
	$(MAKE) windows-test

unit-asan: deps
	cmake -S . -B $(ASAN) -G Ninja -DKWIMP_GUI=OFF -DKWIMP_SANITIZE=ON -DKWIMP_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest -L unit --output-on-failure -j $(JOBS)

# The Qt-free modules, the Win32 backend and their tests as Windows programs (mingw-w64).
windows-build: deps
	cmake -S . -B $(WIN) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DKWIMP_GUI=OFF \
	  -DKWIMP_BENCH=OFF -DKWIMP_SQLITE_AMALGAMATION="$$(scripts/windows-deps)" $(CMAKE_FLAGS)
	cmake --build $(WIN) -j $(JOBS)

# Their tests under Wine; a Wine that cannot start fails the first test (the session's start)
# with Wine's own words, and every other test is then not run and counted as failed.
windows-test: windows-build
	cd $(WIN) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The Windows program: Qt 6 cross-built once (cached), Kwimp.exe and kwimp-cli.exe, laid out with
# their DLLs and the supplied library in $(DIST), and the installer beside it.
windows: build
	qt="$$(JOBS=$(JOBS) scripts/build-qt-windows)" && \
	"$$qt/bin/qt-cmake" -S . -B $(WINGUI) -G Ninja -DKWIMP_GUI=ON -DKWIMP_BENCH=OFF \
	  -DKWIMP_SQLITE_AMALGAMATION="$$(scripts/windows-deps)" $(CMAKE_FLAGS) && \
	cmake --build $(WINGUI) -j $(JOBS) --target kwimp kwimp-cli && \
	scripts/windows-dist $(WINGUI) "$$qt" $(BUILD) $(DIST)

bench: build
	scripts/bench $(BUILD)

fuzz: deps
	scripts/fuzz $(FUZZ) 60

fuzz-short: deps
	scripts/fuzz $(FUZZ) 15

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ) $(WIN) $(WINGUI) dist
