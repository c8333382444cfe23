#!/usr/bin/env bash
# Saves pictures of the main window under Xvfb: unskinned and in each shipped
# skin, into <build>/screenshots/main-<skin>.png.
#
#   scripts/screenshots.sh            uses ./build (configures and builds it if needed)
#   BUILD_DIR=build-x scripts/screenshots.sh
#
# The program reads two environment variables for this (see src/app/WindowMain.cpp):
# TIDEWELL_SKIN=none|<file.skn> chooses the skin, TIDEWELL_SCREENSHOT=<file.png>
# saves the window as it first shows and quits.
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

# A fresh settings store, so what is stored on this machine does not show.
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT

shoot() { # <skin choice> <picture>
  TIDEWELL_REGISTRY_DIR="$store" TIDEWELL_SKIN="$1" TIDEWELL_SCREENSHOT="$2" \
    xvfb-run -a -s "-screen 0 1024x768x24" "$program"
  echo "saved $2"
}

shoot none "$out/main-none.png"
for skin in "$(dirname "$program")"/skins/*.skn; do
  shoot "$(realpath "$skin")" "$out/main-$(basename "$skin" .skn).png"
done
