#!/usr/bin/env bash
# Checks the system-wide key for real, under Xvfb with the openbox window
# manager: with Hotkey stored as Ctrl+Alt+V, Tidewell holds the key; while
# another program's window has the focus, quoted text on the clipboard and the
# key leave cleansed text on the clipboard (also with Caps Lock on, and with
# Tidewell minimized), the focus stays where it was; once Tidewell has quit,
# another program can take the key.
#
#   scripts/hotkey-check.sh            uses ./build (configures and builds it if needed)
#   BUILD_DIR=build-x scripts/hotkey-check.sh
#
# Needs xvfb, openbox, xdotool, wmctrl, xclip and x11-utils (xprop, xmessage)
# (`make deps` installs them), and the test build (tidewell_hotkey_probe, the
# other program that asks for the key). Prints one line per check; the exit
# status is the number of failed checks.
set -uo pipefail
cd "$(dirname "$0")/.."

targets=(tidewell tidewell_hotkey_probe)
. scripts/desktop-session.sh
probe=$(realpath "$build/tests/platform/tidewell_hotkey_probe")
"$program" reg add "$key" /v Hotkey /d Ctrl+Alt+V /f >/dev/null || exit 1 # the key chosen

# The first visible window of a process whose title matches.
window_of() { # <pid> <title pattern>
  local found=""
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}

active() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')"; }

# Puts text on the clipboard from a program of its own, which serves it until
# another program takes the clipboard.
offer() { # <text>
  printf '%s' "$1" >"$work/offered"
  xclip -selection clipboard -quiet -i "$work/offered" >/dev/null 2>&1 &
  started+=($!)
  for _ in $(seq 50); do
    [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

clipboard() { xclip -selection clipboard -o 2>/dev/null; }

# Waits for the clipboard to hold text; true when it does.
clipboard_becomes() { # <text>
  for _ in $(seq 50); do
    [ "$(clipboard)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

ended() { # <pid>
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

echo "display $DISPLAY, program $program"

"$program" >"$work/tidewell.log" 2>&1 &
pid=$!
started+=("$pid")
win=$(window_of "$pid" '^Tidewell$')
check "Tidewell shows its window" test -n "$win"
sleep 0.5

said=$("$probe" Ctrl+Alt+V 2>/dev/null); status=$?
echo "      another program asking for Ctrl+Alt+V hears: $said"
check "Tidewell holds Ctrl+Alt+V: another program is told it is taken" \
  test "$status" -eq 1 -a "$said" = "Ctrl+Alt+V is used by another program"

xmessage -title "Another program" "Another program has the focus" >/dev/null 2>&1 &
other_pid=$!
started+=("$other_pid")
other=$(window_of "$other_pid" '^Another program$')
xdotool windowactivate --sync "$other" >/dev/null 2>&1; sleep 0.3
check "another program's window has the focus" test "$(active)" = "$other"

quoted=$'> Hello  there,\n> how are\n> you?\n'
cleansed='Hello there, how are you?'
offer "$quoted"
echo "      clipboard before the key: $(clipboard | tr '\n' '|')"
xdotool key ctrl+alt+v
clipboard_becomes "$cleansed"
echo "      clipboard after the key:  $(clipboard | tr '\n' '|')"
check "the key leaves the cleansed text on the clipboard" test "$(clipboard)" = "$cleansed"
check "the focus stays with the other program" test "$(active)" = "$other"

offer $'> Caps  Lock\n> is on\n'
xdotool key Caps_Lock ctrl+alt+v Caps_Lock
clipboard_becomes 'Caps Lock is on'
check "with Caps Lock on too ($(clipboard))" test "$(clipboard)" = 'Caps Lock is on'

xdotool windowminimize --sync "$win" 2>/dev/null; sleep 0.5
xdotool windowactivate --sync "$other" >/dev/null 2>&1; sleep 0.3
offer $'> while  minimized\n'
xdotool key ctrl+alt+v
clipboard_becomes 'while minimized'
check "with Tidewell minimized too ($(clipboard))" test "$(clipboard)" = 'while minimized'
check "and it stays minimized" sh -c "xprop -id $win WM_STATE | grep -q Iconic"
check "and the focus stays with the other program" test "$(active)" = "$other"

kill -TERM "$pid"
check "Tidewell quits" ended "$pid"
said=$("$probe" Ctrl+Alt+V 2>/dev/null); status=$?
echo "      another program asking for Ctrl+Alt+V now hears: $said"
check "once Tidewell has quit, another program can take Ctrl+Alt+V" \
  test "$status" -eq 0 -a "$said" = "registered"
check "the key chosen is still stored" \
  sh -c "'$program' reg query '$key' /v Hotkey | grep -q 'REG_SZ    Ctrl+Alt+V'"

echo "$failures check(s) failed"
exit "$failures"
