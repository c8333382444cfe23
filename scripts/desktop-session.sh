# Sourced by the scripts that check what only a real desktop shows, from the
# project's folder, with targets=(...) naming what they need built: builds
# them in $BUILD_DIR (./build by default), starts Xvfb and openbox (a display
# of its own), makes a private settings store and config folder, and ends
# what it started when the script ends. Gives $build, $program (tidewell), $work,
# $key (the settings key), the list started (add each process id the script
# starts) and check <description> <command...>, which counts $failures.

build=${BUILD_DIR:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWELL_WERROR=ON || exit 1
fi
cmake --build "$build" --target "${targets[@]}" -j "${JOBS:-2}" || exit 1
program=$(realpath "$build/src/app/tidewell")

work=$(mktemp -d)
started=() # the process ids this script started, ended one by one at the end
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
started+=($!)
read -r -t 10 number <&"$displayfd" || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$number"
openbox >"$work/openbox.log" 2>&1 &
started+=($!)
for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done

# A private settings store and config folder.
export TIDEWELL_REGISTRY_DIR="$work/store" XDG_CONFIG_HOME="$work/config"
mkdir -p "$TIDEWELL_REGISTRY_DIR" "$XDG_CONFIG_HOME"
key='HKCU\Software\Morvane Software\Tidewell'

failures=0
check() { # <description> <command...>
  local what=$1; shift
  if "$@"; then echo "PASS  $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}
