#!/usr/bin/env bash
# Paste and "Paste, Cleanse && Copy" from a clipboard whose owner does not
# answer, on a real X server (Xvfb): the owner is an xclip that is stopped
# (and, to compare, one that answers). Prints how long the window stayed busy
# and what the document held afterwards (read back through F4 Copy, after a
# "!" typed at its end).
#
#   scripts/stalled_clipboard.sh            uses ./build (built with `make build`)
#   BUILD_DIR=build-x scripts/stalled_clipboard.sh
set -euo pipefail
cd "$(dirname "$0")/.."

program="${BUILD_DIR:-build}/src/app/tidewell"
[ -x "$program" ] || { echo "no $program: run make build first" >&2; exit 1; }

if [ -z "${STALLED_CLIPBOARD_INNER:-}" ]; then
  exec env STALLED_CLIPBOARD_INNER=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

store=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -CONT "$pid" 2>/dev/null || true; kill "$pid" 2>/dev/null || true; done
  rm -rf "$store"
}
trap cleanup EXIT

openbox >/dev/null 2>&1 & pids+=($!)
TIDEWELL_REGISTRY_DIR="$store" TIDEWELL_SKIN=none "$program" >/dev/null 2>&1 & pids+=($!)
window=""
for _ in $(seq 50); do
  window=$(xdotool search --name '^Tidewell$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "the window did not show" >&2; exit 1; }
xdotool windowactivate --sync "$window"
sleep 0.5

# Reads the clipboard once the window owns it again (after its F4 Copy).
read_back() {
  for _ in $(seq 200); do
    if text=$(timeout 0.5 xclip -o -selection clipboard 2>/dev/null) && [ "$text" != "$1" ]; then
      printf '%s' "$text"
      return
    fi
    sleep 0.05
  done
  printf '(nothing)'
}

try() { # <key> <stop|live>
  xdotool key ctrl+a BackSpace
  xdotool type --delay 20 "old text"
  printf 'from the owner' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
  local owner=$!
  pids+=("$owner")
  sleep 0.5
  [ "$2" = live ] || kill -STOP "$owner"
  local start end text
  start=$(date +%s%N)
  # A "!" typed at the end marks what F4 copies as the document's.
  xdotool key "$1" ctrl+End exclam F4
  text=$(read_back 'from the owner')
  end=$(date +%s%N)
  local tenths=$(((end - start) / 100000000))
  printf '%s, %s owner: busy %d.%d s, document afterwards: "%s"\n' "$1" "$2" \
    $((tenths / 10)) $((tenths % 10)) "$text"
  kill -CONT "$owner" 2>/dev/null || true
  kill "$owner" 2>/dev/null || true
}

try F2 live
try F2 stopped
try F5 stopped
