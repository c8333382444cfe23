#!/usr/bin/env bash
# Saves pictures of the main window under Xvfb: unskinned and in each shipped
# skin, into <build>/screenshots/main-<skin>.png.
#
#   scripts/screenshots.sh            uses ./build (configures and builds it if needed)
#   BUILD_DIR=build-x scripts/screenshots.sh
#
# Each picture starts from a fresh settings store that holds only the skin
# choice (DisableSkin, Skin), written with `tidewell reg add`; the program's
# TIDEWELL_SCREENSHOT=<file.png> saves the window as it first shows and quits
# (see src/app/WindowMain.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWELL_WERROR=ON
fi
cmake --build "$build" --target tidewell -j "${JOBS:-2}"

program="$build/src/app/tidewell"
out="$build/screenshots"
mkdir -p "$out"

# Fresh settings stores, so what is stored on this machine does not show.
stores=$(mktemp -d)
trap 'rm -rf "$stores"' EXIT
key='HKCU\Software\Morvane Software\Tidewell'

shoot() { # <skin file, or "none"> <picture>
  store=$(mktemp -d "$stores/store-XXXXXX")
  if [ "$1" = none ]; then
    TIDEWELL_REGISTRY_DIR="$store" "$program" reg add "$key" /v DisableSkin /t REG_DWORD /d 1 /f >/dev/null
  else
    TIDEWELL_REGISTRY_DIR="$store" "$program" reg add "$key" /v Skin /t REG_SZ /d "$1" /f >/dev/null
  fi
  TIDEWELL_REGISTRY_DIR="$store" XDG_CONFIG_HOME="$store" TIDEWELL_SCREENSHOT="$2" \
    xvfb-run -a -s "-screen 0 1024x768x24" "$program"
  echo "saved $2"
}

shoot none "$out/main-none.png"
for skin in "$(dirname "$program")"/skins/*.skn; do
  shoot "$(realpath "$skin")" "$out/main-$(basename "$skin" .skn).png"
done
