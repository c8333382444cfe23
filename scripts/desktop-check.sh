#!/usr/bin/env bash
# Checks what only a real desktop shows, under Xvfb with the openbox window
# manager: Stay On Top, the smallest size the window can be dragged to, the
# icon in a notification area (trayer) started after the program, closing
# through the window manager and by SIGTERM, the place and size kept over
# several starts, and two copies closing at once.
#
#   scripts/desktop-check.sh            uses ./build (configures and builds it if needed)
#   BUILD_DIR=build-x scripts/desktop-check.sh
#
# Needs xvfb, openbox, xdotool, wmctrl, x11-utils (xprop, xwininfo) and trayer
# (`make deps` installs them). Prints one line per check; the exit status is
# the number of failed checks.
set -uo pipefail
cd "$(dirname "$0")/.."

targets=(tidewell)
. scripts/desktop-session.sh

# Starts a copy; sets $pid and $win (its window).
start() {
  "$program" >>"$work/tidewell.log" 2>&1 &
  pid=$!
  started+=("$pid")
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --pid "$pid" --name '^Tidewell$' 2>/dev/null | head -n 1)
    [ -n "$win" ] && [ -n "$(xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep '=')" ] && break
    sleep 0.1
  done
  sleep 0.5 # let the window settle in its frame
}

# Waits for a copy to end; true when it did.
ended() { # <pid>
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# The window's outer rectangle, frame included: "x y width height".
outer() { # <window>
  local x y w h l r t b
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
  w=$(xwininfo -id "$1" | awk '/Width:/ {print $2}')
  h=$(xwininfo -id "$1" | awk '/Height:/ {print $2}')
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

toggle_stay_on_top() { # the last item of the Options menu
  xdotool windowactivate --sync "$win" >/dev/null 2>&1
  xdotool key --window "$win" alt+o; sleep 0.4
  xdotool key Up; sleep 0.2
  xdotool key Return; sleep 0.5
}

stored() { "$program" reg query "$key" 2>/dev/null; }

echo "display $DISPLAY, program $program"

# --- first start ------------------------------------------------------------
start
first=$(outer "$win")
echo "      first start: outer $first (x y width height, pixels)"

toggle_stay_on_top
check "Stay On Top sets _NET_WM_STATE_ABOVE" \
  sh -c "xprop -id $win _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"

# From 640 by 480, drag the frame's bottom right corner towards 100 by 100
# pixels: the window stops at its smallest size, 450 by 300 with the frame.
wmctrl -i -r "$win" -e 0,60,50,640,480; sleep 0.5
read -r ox oy ow oh <<<"$(outer "$win")"
xdotool mousemove $((ox + ow - 2)) $((oy + oh - 2)); sleep 0.3
xdotool mousedown 1; sleep 0.3
xdotool mousemove $((ox + 300)) $((oy + 300)); sleep 0.3
xdotool mousemove $((ox + 100)) $((oy + 100)); sleep 0.3
xdotool mouseup 1; sleep 0.5
read -r _ _ dw dh <<<"$(outer "$win")"
echo "      dragged from ${ow} by ${oh} towards 100 by 100: outer ${dw} by ${dh}"
check "dragging stops at 450 by 300" test "$dw" -eq 450 -a "$dh" -eq 300
wmctrl -i -r "$win" -e 0,60,50,640,480; sleep 0.5
xdotool windowsize "$win" 100 100; sleep 0.5
read -r _ _ dw dh <<<"$(outer "$win")"
check "asking for 100 by 100 gives 450 by 300 ($dw by $dh)" test "$dw" -eq 450 -a "$dh" -eq 300
wmctrl -i -r "$win" -e 0,60,50,640,480; sleep 0.5

# A notification area started after the program gets its icon.
check "no icon while there is no notification area" \
  sh -c "! xwininfo -root -tree | grep -q '(\"tidewell\" \"Tidewell\")  22x22'"
trayer --edge top --align right --widthtype pixel --width 120 --height 24 >"$work/trayer.log" 2>&1 &
started+=($!)
icon=""
for _ in $(seq 50); do
  icon=$(xwininfo -root -tree | awk '/"panel": \("panel" "trayer"\)/ {p=1} p && /"Tidewell": \("tidewell" "Tidewell"\)/ {print $1; exit}')
  [ -n "$icon" ] && break
  sleep 0.1
done
check "a tray started after the program shows its icon" test -n "$icon"
if [ -n "$icon" ]; then
  xdotool windowminimize "$win"; sleep 0.5
  ix=$(xwininfo -id "$icon" | awk '/Absolute upper-left X/ {print $4}')
  iy=$(xwininfo -id "$icon" | awk '/Absolute upper-left Y/ {print $4}')
  xdotool mousemove $((ix + 8)) $((iy + 8)) click 1; sleep 0.6
  check "a single click on the icon leaves the window minimized" \
    sh -c "xprop -id $win WM_STATE | grep -q Iconic"
  xdotool mousemove $((ix + 8)) $((iy + 8)) click --repeat 2 --delay 80 1; sleep 0.8
  check "a double click on the icon brings the window back" \
    sh -c "xprop -id $win WM_STATE | grep -q Normal"
fi

placed=$(outer "$win")
wmctrl -i -c "$win"
check "closing through the window manager ends the program" ended "$pid"
values=$(stored | grep -c 'REG_')
echo "      the hive holds $values values after the first close"
check "every value SaveSettings writes is stored (19 without the replace texts)" test "$values" -eq 19
check "Stay On Top is stored" sh -c "'$program' reg query '$key' /v OnTop | grep -q 'REG_SZ    Yes'"

# --- place and size over several starts ---------------------------------------
for run in 1 2 3; do
  start
  now=$(outer "$win")
  check "start $run: Stay On Top again" sh -c "xprop -id $win _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
  check "start $run: same place and size ($now, closed at $placed)" test "$now" = "$placed"
  wmctrl -i -c "$win"
  ended "$pid"
done

# --- SIGTERM --------------------------------------------------------------------
start
toggle_stay_on_top
kill -TERM "$pid"
check "SIGTERM ends the program" ended "$pid"
check "SIGTERM stores the settings (Stay On Top now off)" \
  sh -c "'$program' reg query '$key' /v OnTop | grep -q 'REG_SZ    No'"

# --- two copies closing at once -------------------------------------------------
start; first_pid=$pid
start; second_pid=$pid
kill -TERM "$first_pid" "$second_pid"
ended "$first_pid"; ended "$second_pid"
check "two copies closing at once leave a hive that parses" \
  sh -c "'$program' reg query '$key' >/dev/null && ! ls '$TIDEWELL_REGISTRY_DIR' | grep -q bad"
check "and it still holds every value" test "$(stored | grep -c 'REG_')" -eq 19

echo "$failures check(s) failed"
exit "$failures"
