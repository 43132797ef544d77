# Thin front door; CMake does the work.
JOBS  ?= $(shell nproc)
BUILD ?= build
ASAN  ?= build-asan
WINGUI ?= build-windows
DIST  ?= dist/windows
FUZZ  ?= build-fuzz
CMAKE_FLAGS ?=

.PHONY: all deps build run run-alone demo check test unit-asan windows-test windows run-wine bench fuzz fuzz-short clean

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

# The edit-build-test loop: the Linux build and its unit and widget tests, a few minutes at most.
# `make test` runs everything, as CI does.
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 -L 'unit|widget'

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	$(MAKE) unit-asan
	$(MAKE) fuzz-short
	$(MAKE) windows-test

unit-asan: deps
	cmake -S . -B $(ASAN) -G Ninja -DKWIMP_GUI=OFF -DKWIMP_SANITIZE=ON -DKWIMP_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest -L unit --output-on-failure -j $(JOBS)

# The Windows program: Qt 6 cross-built once (cached), Kwimp.exe and kwimp-cli.exe, laid out with
# their DLLs and the supplied library in $(DIST), and the installer beside it.
windows: build
	qt="$$(JOBS=$(JOBS) scripts/build-qt-windows)" && \
	"$$qt/bin/qt-cmake" -S . -B $(WINGUI) -G Ninja -DKWIMP_GUI=ON -DKWIMP_BENCH=OFF \
	  -DKWIMP_SQLITE_AMALGAMATION="$$(scripts/windows-deps)" -DKWIMP_DIST_DIR="$(abspath $(DIST))" $(CMAKE_FLAGS) && \
	cmake --build $(WINGUI) -j $(JOBS) --target kwimp kwimp-cli kwimp_installer_identity && \
	scripts/windows-dist $(WINGUI) "$$qt" $(BUILD) $(DIST)

# Every test of that build under Wine, the widget tests on the system's own windows; a Wine that
# cannot start fails the first test (the session's start) with Wine's own words, and every other
# test is then not run and counted as failed.
# Then the laid-out Kwimp.exe for real, driven from outside as a user at an X desktop with a
# window manager would (tests/wine).
windows-test: windows
	cmake --build $(WINGUI) -j $(JOBS)
	cd $(WINGUI) && ctest --output-on-failure -j $(JOBS) --timeout 600
	KWIMP_WINDOWS_PROGRAM="$(abspath $(DIST))/Kwimp.exe" \
	  KWIMP_WIN32_STAND_IN="$(abspath $(WINGUI))/tests/win32/fakeide/fakeide.exe" \
	  $(BUILD)/tests/wine/wine_program_e2e_test
	KWIMP_WINDOWS_DIST="$(abspath $(DIST))" $(BUILD)/tests/packaging/portable_zip_test

# The Windows program in the Wine prefix where the IDE runs: make run-wine WINEPREFIX=~/.wine
run-wine: windows
	WINEPREFIX="$(WINEPREFIX)" scripts/run-wine $(DIST)

bench: build
	scripts/bench $(BUILD)

fuzz: deps
	scripts/fuzz $(FUZZ) 60

fuzz-short: deps
	scripts/fuzz $(FUZZ) 15

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ) $(WINGUI) dist
