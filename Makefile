# make run    install what is missing, build, start the program
# make test   install what is missing, build, run every test
# make asan   the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
# make fuzz   one minute of each libFuzzer target (clang)
# make bench  the benchmarks, in a release build (BEFORE=path/to/an/earlier/tidewell to compare)
# make desktop-check  what only a real desktop shows (Xvfb, openbox, trayer), the system-wide key
# make package  a Debian package (.deb) of a release build, in build-package/
# make mail-score  the tables of Cleanse in each mode on the real-mail corpus (tests/mail)

PACKAGES := cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libicu-dev libxcb1-dev \
            libxcb-keysyms1-dev libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev \
            xvfb xauth xclip fonts-dejavu-core openbox xdotool wmctrl x11-utils trayer dbus-daemon \
            desktop-file-utils appstream man-db dpkg-dev
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build run test asan fuzz bench desktop-check package mail-score format clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

# Line tables only (-g1): backtraces keep their file and line, and a clean build
# takes a fifth less time than with full debug information. The benchmarks are
# built by `make bench`, in a release build of their own.
build/build.ninja: | deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWELL_WERROR=ON \
	      -DTIDEWELL_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"

build: deps build/build.ninja
	cmake --build build -j $(JOBS)

run: build
	./build/src/app/tidewell

test: build
	cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTIDEWELL_WERROR=ON \
	      -DTIDEWELL_SANITIZE=ON -DTIDEWELL_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DCMAKE_CXX_COMPILER=clang++ -DTIDEWELL_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	@set -e; for f in build-fuzz/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  name=$$(basename $$f); mkdir -p build-fuzz/corpus/$$name; \
	  echo "== $$name for $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build-fuzz/corpus/$$name fuzz/seeds/$$name 2>&1 | tail -n 12; \
	done

bench: deps
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEWELL_TESTS=OFF
	cmake --build build-release -j $(JOBS) --target tidewell_bench tidewell_file_bench \
	      tidewell_window_bench tidewell_font_bench tidewell_procbench
	./build-release/bench/tidewell_bench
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
	rm -rf build build-asan build-fuzz build-release build-package
