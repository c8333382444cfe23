# make run    install what is missing, build, start the program
# make test   install what is missing, build, run every test, then make windows-test
# make windows-test  the text verbs and the settings store cross-built for Windows
#             (mingw-w64), their tests run under wine, their output compared with Linux's
# make asan   the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
# make fuzz   one minute of each libFuzzer target (clang)
# make fuzz-build  the libFuzzer targets compiled and linked, not run (.ci/run builds them)
# make bench  the benchmarks, in a release build (BEFORE=path/to/an/earlier/tidewell to compare)
# make desktop-check  what only a real desktop shows (Xvfb, openbox, trayer), the system-wide key
# make package  a Debian package (.deb) of a release build, in build-package/
# make mail-score  the tables of Cleanse in each mode on the real-mail corpus (tests/mail)

PACKAGES := cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libicu-dev libxcb1-dev \
            libxcb-keysyms1-dev libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev \
            xvfb xauth xclip fonts-dejavu-core openbox xdotool wmctrl x11-utils trayer dbus-daemon \
            desktop-file-utils appstream man-db dpkg-dev
# The Windows build: the 64-bit cross-compiler (posix threads), wine to run what it builds, and
# GoogleTest's sources to build the tests with it.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix wine64 googletest
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps windows-deps build run test windows-test asan fuzz fuzz-build bench desktop-check package \
        mail-score format clean

# install-missing PACKAGES...
define install-missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install-missing,$(PACKAGES))

windows-deps:
	$(call install-missing,$(WINDOWS_PACKAGES))

# Line tables only (-g1): backtraces keep their file and line, and a clean build
# takes a fifth less time than with full debug information. The benchmarks are
# compiled here too, so that they cannot rot; `make bench` runs them from a
# release build of its own.
build/build.ninja: | deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWELL_WERROR=ON \
	      -DTIDEWELL_BENCH=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"

build: deps build/build.ninja
	cmake --build build -j $(JOBS)

run: build
	./build/src/app/tidewell

# The Windows build's own checks (label "windows") run in windows-test.
test: build
	cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE windows
	$(MAKE) windows-test

# Cross-built with mingw (cmake/mingw-w64.cmake: no Qt, no ICU), tested under
# wine in a wine prefix inside build-windows. -O2 as in the Linux test build:
# GCC 12 warns falsely (-Wrestrict) inside the C++ library at -O3.
# Then, in the Linux build, the Windows branches of the Qt code compiled
# against windows.h (-fsyntax-only), and the text verbs' output of both builds
# compared.
windows-test: windows-deps build
	cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	      -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DTIDEWELL_WERROR=ON
	cmake --build build-windows -j $(JOBS)
	cd build-windows && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B build > /dev/null
	cd build && ctest --output-on-failure -j $(JOBS) -L windows
	cmake --build build --target tidewell_mailgen
	scripts/windows-compare.sh build/src/app/tidewell build-windows/tidewell-run.sh \
	  build/bench/tidewell_mailgen

asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTIDEWELL_WERROR=ON \
	      -DTIDEWELL_SANITIZE=ON -DTIDEWELL_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

fuzz-build: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DCMAKE_CXX_COMPILER=clang++ -DTIDEWELL_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)

fuzz: fuzz-build
	@set -e; for f in build-fuzz/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  name=$$(basename $$f); mkdir -p build-fuzz/corpus/$$name; \
	  echo "== $$name for $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build-fuzz/corpus/$$name fuzz/seeds/$$name 2>&1 | tail -n 12; \
	done

bench: deps
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEWELL_TESTS=OFF
	cmake --build build-release -j $(JOBS) --target tidewell_bench tidewell_file_bench \
	      tidewell_window_bench tidewell_font_bench tidewell_procbench tidewell_hive_bench
	./build-release/bench/tidewell_bench
	./build-release/bench/tidewell_hive_bench
	./build-release/bench/tidewell_procbench $(if $(BEFORE),--before $(BEFORE))
	./build-release/bench/tidewell_window_bench
	./build-release/bench/tidewell_file_bench
	./build-release/bench/tidewell_font_bench

desktop-check: build
	@status=0; scripts/desktop-check.sh || status=1; scripts/hotkey-check.sh || status=1; exit $$status

package: deps
	cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEWELL_TESTS=OFF \
	      -DTIDEWELL_BENCH=OFF
	cmake --build build-package -j $(JOBS)
	cd build-package && cpack -G DEB
	@ls build-package/*.deb

# Only the totals of the held-out set are shown, whatever the options:
# MAIL_SCORE_OPTIONS=--verbose lists each wrong gap of the tuning set.
mail-score: deps build/build.ninja
	cmake --build build -j $(JOBS) --target tidewell tidewell_mail_score
	./build/tests/mail/tidewell_mail_score --tidewell build/src/app/tidewell \
	  --tuning tests/mail/corpus --held-out tests/mail/heldout $(MAIL_SCORE_OPTIONS)

format:
	find src tests bench fuzz resources -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-fuzz build-release build-package build-windows
