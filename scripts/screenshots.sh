#!/usr/bin/env bash
# Saves pictures of the main window and of each dialog under Xvfb, unskinned
# and in each shipped skin, into <build>/screenshots/<window>-<skin>.png
# (main, case, paragraph, options-general, options-cleanse, options-skin,
# options-display, options-mail, about), and a few with the keyboard focus on a check box or
# a button (<window>-focus-<skin>.png).
#
#   scripts/screenshots.sh            uses ./build (configures and builds it if needed)
#   BUILD_DIR=build-x scripts/screenshots.sh
#
# Each picture starts from a fresh settings store that holds only the skin
# choice (DisableSkin, Skin), written with `tidewell reg add`; the program's
# TIDEWELL_SCREENSHOT=<file.png> saves the window as it first shows and quits,
# with TIDEWELL_SCREENSHOT_MENU the dialog that menu item opens (see
# src/app/Screenshot.h).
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

shoot() { # <skin file, or "none"> <picture> [menu item [page [focus]]]
  store=$(mktemp -d "$stores/store-XXXXXX")
  if [ "$1" = none ]; then
    TIDEWELL_REGISTRY_DIR="$store" "$program" reg add "$key" /v DisableSkin /t REG_DWORD /d 1 /f >/dev/null
  else
    TIDEWELL_REGISTRY_DIR="$store" "$program" reg add "$key" /v Skin /t REG_SZ /d "$1" /f >/dev/null
  fi
  TIDEWELL_REGISTRY_DIR="$store" XDG_CONFIG_HOME="$store" TIDEWELL_SCREENSHOT="$2" \
    TIDEWELL_SCREENSHOT_MENU="${3:-}" TIDEWELL_SCREENSHOT_TAB="${4:-}" \
    TIDEWELL_SCREENSHOT_FOCUS="${5:-}" \
    xvfb-run -a -s "-screen 0 1024x768x24" "$program"
  echo "saved $2"
}

every_window() { # <skin file, or "none"> <name>
  shoot "$1" "$out/main-$2.png"
  shoot "$1" "$out/case-$2.png" mnuFixCharCase
  shoot "$1" "$out/paragraph-$2.png" mnuParagraph
  page=0
  for tab in general cleanse skin display mail; do
    shoot "$1" "$out/options-$tab-$2.png" mnuFont $page
    page=$((page + 1))
  done
  shoot "$1" "$out/about-$2.png" mnuAbout
  # The keyboard focus on a check box and on a button.
  shoot "$1" "$out/options-focus-$2.png" mnuFont 0 Check2
  shoot "$1" "$out/case-focus-$2.png" mnuFixCharCase "" Command3
}

every_window none none
for skin in "$(dirname "$program")"/skins/*.skn; do
  every_window "$(realpath "$skin")" "$(basename "$skin" .skn)"
done
