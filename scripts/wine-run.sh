#!/bin/sh
# Runs a Windows program under wine in a wine prefix of the build's own, so that
# no test reads or changes a user's wine settings or registry.
# Usage: wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
prefix=$1
shift
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No Mono or Gecko: they would ask to be downloaded.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Arguments reach the program as UTF-16 from this locale's UTF-8.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
# The first run makes the prefix, saying so on standard error: done once, aside,
# while parallel tests wait for it.
if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        [ -f "$prefix/system.reg" ] || { wine wineboot --init && wineserver -w; } > /dev/null 2>&1
    ) 9> "$prefix.lock"
fi
exec wine "$@"
