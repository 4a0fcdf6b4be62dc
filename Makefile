# Trobelin: `make run` and `make test` install what is missing, build and run.
# Four builds: build/i686 is the shipped 32-bit Trobelin.exe, which the end-to-end tests drive;
# build/x64 is the same sources for 64-bit Windows with the unit tests and the drivers;
# build/i686-tests is the unit tests again in the shipped bitness; build/fuzz is the parsers of
# what a player's programs can write, fuzzed on the host (docs/build-and-tests.md).
ROOT  := $(abspath .)
BUILD := $(ROOT)/build
CACHE := $(ROOT)/.cache
I686  := $(BUILD)/i686
X64   := $(BUILD)/x64
I686_TESTS := $(BUILD)/i686-tests
FUZZ  := $(BUILD)/fuzz
FUZZ_TARGETS := command_line journal
FUZZ_SECONDS ?= 300
JOBS  ?= $(shell nproc)
export TROBELIN_BUILD := $(BUILD)

.PHONY: all deps build build-i686 build-i686-tests build-x64 build-fuzz run test test-prefix fuzz bench dist screenshot box-screenshots clean

all: build

deps:
	@scripts/install-deps
	@scripts/enable-i386
	@scripts/build-libjpeg i686 $(CACHE)
	@scripts/build-libjpeg x86_64 $(CACHE)

# Built for size (-Os): the program spends its time on the disk and the screen, not in its own
# code, and -Os keeps the executable some 60 KB smaller than -O3 at no measurable cost.
build-i686: deps
	@cmake -S . -B $(I686) -DCMAKE_TOOLCHAIN_FILE=$(ROOT)/cmake/i686-w64-mingw32.cmake \
	  -DCMAKE_BUILD_TYPE=MinSizeRel -DJPEG_INCLUDE_DIR=$(CACHE)/libjpeg-i686/include \
	  -DJPEG_LIBRARY=$(CACHE)/libjpeg-i686/lib/libjpeg.a >/dev/null
	@cmake --build $(I686) -j$(JOBS) --target Trobelin

# The unit tests built for 32 bits with the posix-thread compilers, which GoogleTest needs; the
# x64 build registers their cases beside its own (unit.i686.*).
build-i686-tests: deps
	@cmake -S . -B $(I686_TESTS) -DCMAKE_TOOLCHAIN_FILE=$(ROOT)/cmake/i686-w64-mingw32-posix.cmake \
	  -DCMAKE_BUILD_TYPE=MinSizeRel -DJPEG_INCLUDE_DIR=$(CACHE)/libjpeg-i686/include \
	  -DJPEG_LIBRARY=$(CACHE)/libjpeg-i686/lib/libjpeg.a -DTROBELIN_TESTS=ON -DTROBELIN_WINE_BUILD=$(BUILD) >/dev/null
	@cmake --build $(I686_TESTS) -j$(JOBS) --target unit_tests

# The parsers' fuzz targets, for this machine with clang, libFuzzer and the sanitizers; the x64
# build's ctest replays their corpus (fuzz.replay.*).
build-fuzz: deps
	@cmake -S tests/fuzz -B $(FUZZ) -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
	@cmake --build $(FUZZ) -j$(JOBS)

build-x64: deps build-i686 build-i686-tests build-fuzz
	@cmake -S . -B $(X64) -DCMAKE_TOOLCHAIN_FILE=$(ROOT)/cmake/x86_64-w64-mingw32.cmake \
	  -DCMAKE_BUILD_TYPE=MinSizeRel -DJPEG_INCLUDE_DIR=$(CACHE)/libjpeg-x86_64/include \
	  -DJPEG_LIBRARY=$(CACHE)/libjpeg-x86_64/lib/libjpeg.a -DTROBELIN_TESTS=ON \
	  -DTROBELIN_WINE_BUILD=$(BUILD) -DTROBELIN_I686_EXE=$(I686)/Trobelin.exe \
	  -DTROBELIN_I686_UNIT_TESTS=$(I686_TESTS)/unit_tests.exe -DTROBELIN_FUZZ_BUILD=$(FUZZ) >/dev/null
	@cmake --build $(X64) -j$(JOBS)
	@cmake --build $(I686) -j$(JOBS) --target textfitprobe menuprobe versionprobe quarantineprobe plantedlibrary loadbyname startwithlibrary

build: build-i686 build-x64

run: build-i686
	@if [ -n "$$DISPLAY" ]; then cd $(I686) && $(ROOT)/scripts/wine-run $(I686)/Trobelin.exe; \
	 else echo "No display: running under Xvfb and saving a screenshot"; \
	   scripts/run-headless $(I686)/Trobelin.exe $(BUILD)/run.png; fi

# The builds side by side, and beside them the Wine prefix that every test prefix is a copy
# of: one build alone leaves a processor idle while it configures or links.
test: deps
	@$(MAKE) --no-print-directory -j3 test-prefix build
	@scripts/run-tests $(BUILD)

test-prefix: deps
	@bash -c 'source scripts/wine-env; ensure_template_prefix'

# Each fuzz target for FUZZ_SECONDS, one after the other at the lowest priority. What it learns
# goes to build/fuzz/corpus/<target>, beside the seeds in tests/fuzz/corpus/<target>; an input
# that fails is saved as build/fuzz/findings/<target>/crash-..., and stops the run.
fuzz: build-fuzz
	@for target in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ)/corpus/$$target $(FUZZ)/findings/$$target && \
	  echo "== $$target, $(FUZZ_SECONDS) s" && \
	  nice -n 19 $(FUZZ)/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ)/findings/$$target/ $(FUZZ)/corpus/$$target tests/fuzz/corpus/$$target \
	    || exit 1; \
	done

bench: build
	@echo "== switching"; scripts/wine-run $(X64)/bench/switch_bench.exe
	@echo "== flushes and bytes each kind of switch writes, recorded under strace, beside the least it needs"
	@tests/crash/explore --bench --build $(BUILD)
	@echo "== start-up and memory (64-bit build against a 64-bit minimal window, so that an emulator never skews it)"
	@xvfb-run -a -s "-screen 0 1280x1024x24" scripts/in-desktop $(X64)/bench/startup_bench.exe
	@echo "== size of the shipped 32-bit executable"; bench/size-report $(I686)/Trobelin.exe $(I686)

dist: build-i686
	@scripts/make-dist $(ROOT) $(BUILD)

screenshot: build-i686
	@scripts/screenshot $(I686)/Trobelin.exe docs/window.png 12
	@scripts/screenshot $(I686)/Trobelin.exe docs/window-150.png 12 144

# The error boxes of four failures, at 100 % and 150 % and in a prefix as Debian's Wine makes it.
box-screenshots: build-i686
	@for case in in-use read-only journal settings no-folder busy; do \
	   scripts/box-screenshot $(I686)/Trobelin.exe $(BUILD)/box-screenshots/$$case-96.png $$case && \
	   scripts/box-screenshot $(I686)/Trobelin.exe $(BUILD)/box-screenshots/$$case-144.png $$case 144 && \
	   TROBELIN_WINEPREFIX=$(BUILD)/wineprefix-nofonts TROBELIN_WITHOUT_WINE_FONTS=1 \
	     scripts/box-screenshot $(I686)/Trobelin.exe $(BUILD)/box-screenshots/$$case-debian-prefix.png $$case || exit 1; \
	 done

clean:
	rm -rf $(BUILD)
