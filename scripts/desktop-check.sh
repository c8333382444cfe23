#!/usr/bin/env bash
# Checks what only a real desktop shows, under Xvfb with the openbox window
# manager: Stay On Top, the smallest size the window can be dragged to, the
# icon in a notification area (trayer) started after the program, closing
# through the window manager and by SIGTERM, the place and size kept over
# several starts, two copies closing at once, and the dialogs and the help
# window: transient for the main window and in front of it (also of a main
# window that stays on top), Stay On Top given up by Setup Options and the
# About box while they are open and given back as they close.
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

above_state() { xprop -id "$win" _NET_WM_STATE 2>/dev/null | grep -c _NET_WM_STATE_ABOVE; }

toggle_stay_on_top() { # the last item of the Options menu
  local before
  before=$(above_state)
  # On a busy machine a key can arrive before the menu is up: try again
  # until the state turns over.
  for _ in 1 2 3; do
    xdotool windowactivate --sync "$win" >/dev/null 2>&1
    xdotool key --window "$win" alt+o; sleep 0.5
    xdotool key Up; sleep 0.3
    xdotool key Return
    for _ in $(seq 20); do
      [ "$(above_state)" != "$before" ] && return
      sleep 0.1
    done
    xdotool key Escape Escape; sleep 0.3
  done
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
check "every value SaveSettings writes is stored (22 without the replace texts)" test "$values" -eq 22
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
check "and it still holds every value" test "$(stored | grep -c 'REG_')" -eq 22

# --- dialogs and the help window ----------------------------------------------
export TIDEWELL_REGISTRY_DIR="$work/store-dialogs"
mkdir -p "$TIDEWELL_REGISTRY_DIR"

menu_item() { # <menu key> <keys to the item...>: opens a menu and picks an item
  local menu=$1; shift
  xdotool windowactivate --sync "$win" >/dev/null 2>&1
  xdotool key --window "$win" "$menu"; sleep 0.4
  for k in "$@"; do xdotool key "$k"; sleep 0.2; done
  xdotool key Return; sleep 0.8
}

window_named() { # <title>: the visible window of the running copy with that title
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" --name "$1" 2>/dev/null); do
    # xdotool's name search matches more than the title; keep the exact one.
    if [ "$(xprop -id "$w" WM_NAME 2>/dev/null)" = "WM_NAME(STRING) = \"$1\"" ]; then
      echo "$w"
      return
    fi
  done
}

click_main() { # a click into the main window's text box, as a person brings it forward
  local x y w h
  read -r x y w h <<<"$(outer "$win")"
  xdotool mousemove $((x + w / 2)) $((y + h / 3)) click 1; sleep 0.6
}

transient_for() { # <window>: the window it is transient for, in decimal
  local id
  id=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$id" ] && printf '%d\n' "$id"
}

# True when the first window is stacked above the second (bottom to top order).
above() { # <window> <window>
  local order
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  local i=0 a=-1 b=-1
  for id in $order; do
    [ "$((id))" -eq "$1" ] && a=$i
    [ "$((id))" -eq "$2" ] && b=$i
    i=$((i + 1))
  done
  [ "$a" -gt "$b" ] && [ "$b" -ge 0 ]
}

active_window() { printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')"; }

on_top() { xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }

start
toggle_stay_on_top
check "Stay On Top before the dialogs" on_top

# Change Character Case: owned, in front of a main window that stays on top.
menu_item alt+t
dlg=$(window_named "Change Character Case")
check "Change Character Case opens" test -n "$dlg"
if [ -n "$dlg" ]; then
  check "  transient for the main window" test "$(transient_for "$dlg")" = "$win"
  check "  a dialog to the window manager" \
    sh -c "xprop -id $dlg _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG"
  click_main
  check "  stays in front of the main window when that is clicked" above "$dlg" "$win"
  check "  leaves the main window on top" on_top
  wmctrl -i -c "$dlg"; sleep 0.5
fi

# Paragraph formatting: a fixed dialog asks for no maximise button (openbox
# keeps its own minimise button on every dialog, whatever the window asks).
menu_item alt+t Down
dlg=$(window_named "Paragraph formatting tools")
check "Paragraph formatting opens" test -n "$dlg"
if [ -n "$dlg" ]; then
  actions=$(xprop -id "$dlg" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
  echo "      allowed: ${actions#*= }"
  check "  cannot be maximised or resized" \
    sh -c "! echo '$actions' | grep -q -e MAXIMIZE -e RESIZE"
  wmctrl -i -c "$dlg"; sleep 0.5
fi

# Setup Options: Stay On Top given up while open, back after Esc.
menu_item alt+o
dlg=$(window_named "Tidewell Setup Options")
check "Setup Options opens" test -n "$dlg"
if [ -n "$dlg" ]; then
  check "  transient for the main window" test "$(transient_for "$dlg")" = "$win"
  check "  active, so that the keys reach it" test "$(active_window)" = "$dlg"
  check "  the main window is no longer on top" sh -c "! xprop -id $win _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
  xdotool key Escape; sleep 0.8
  check "  Esc closes it" test -z "$(window_named "Tidewell Setup Options")"
  check "  and the main window is on top again" on_top
fi

# About: the same, closed by its close box.
menu_item alt+h Up
dlg=$(window_named "About Tidewell")
check "About opens" test -n "$dlg"
if [ -n "$dlg" ]; then
  check "  transient for the main window" test "$(transient_for "$dlg")" = "$win"
  check "  the main window is no longer on top" sh -c "! xprop -id $win _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
  drag_by() { # <x> <y> inside the box: drags from there by 60, 40; prints how far it moved
    local x0 y0 x1 y1 cx cy
    read -r x0 y0 _ _ <<<"$(outer "$dlg")"
    cx=$(xwininfo -id "$dlg" | awk '/Absolute upper-left X/ {print $4}')
    cy=$(xwininfo -id "$dlg" | awk '/Absolute upper-left Y/ {print $4}')
    xdotool mousemove $((cx + $1)) $((cy + $2)); sleep 0.2
    xdotool mousedown 1; sleep 0.3
    xdotool mousemove $((cx + $1 + 30)) $((cy + $2 + 20)); sleep 0.2
    xdotool mousemove $((cx + $1 + 60)) $((cy + $2 + 40)); sleep 0.3
    xdotool mouseup 1; sleep 0.5
    read -r x1 y1 _ _ <<<"$(outer "$dlg")"
    echo "$((x1 - x0)) $((y1 - y0))"
  }
  moved=$(drag_by 60 250)
  check "  dragged by its picture, it follows the pointer ($moved)" test "$moved" = "60 40"
  moved=$(drag_by 10 340)
  check "  dragged by its own surface, it follows the pointer ($moved)" test "$moved" = "60 40"
  moved=$(drag_by 200 40)
  check "  a press on its title does not move it ($moved)" test "$moved" = "0 0"
  wmctrl -i -c "$dlg"; sleep 0.8
  check "  its close box closes it" test -z "$(window_named "About Tidewell")"
  check "  and the main window is on top again" on_top
fi

# The help window: over the main window and in front of it.
xdotool windowactivate --sync "$win" >/dev/null 2>&1
xdotool key --window "$win" F1; sleep 1
help=$(window_named "Tidewell Help")
check "F1 opens the help window" test -n "$help"
if [ -n "$help" ]; then
  check "  transient for the main window" test "$(transient_for "$help")" = "$win"
  read -r mx my mw mh <<<"$(outer "$win")"
  read -r hx hy hw hh <<<"$(outer "$help")"
  dx=$(( (hx + hw / 2) - (mx + mw / 2) )); dy=$(( (hy + hh / 2) - (my + mh / 2) ))
  echo "      help centre off the main window's centre by $dx, $dy pixels"
  check "  opens over the main window, not at the screen's corner" \
    test "${dx#-}" -le 120 -a "${dy#-}" -le 120 -a "$hx" -gt 0
  click_main
  check "  stays in front of the main window that stays on top when that is clicked" \
    above "$help" "$win"
  xdotool windowactivate --sync "$help" >/dev/null 2>&1
  xdotool key --window "$help" Escape; sleep 0.8
  check "  Esc closes it" test -z "$(window_named "Tidewell Help")"
fi
wmctrl -i -c "$win"
check "the program ends with its dialogs and help window" ended "$pid"

echo "$failures check(s) failed"
exit "$failures"
