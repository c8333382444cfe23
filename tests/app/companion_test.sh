#!/bin/sh
# `tidewell reg` on Windows, where the companion runs as a child process: it gets
# the arguments as they were typed, every character whole, shares the standard
# streams, and its exit status is the program's. A probe stands in for tidewell-reg.
# Usage: companion_test.sh RUN TIDEWELL PROBE  (RUN runs a Windows program: scripts/wine-run.sh)
set -u
run=$1
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
failed=0
cp "$2" "$dir/tidewell.exe" && cp "$3" "$dir/tidewell-reg.exe" || exit 1

printf 'from standard input' | "$run" "$dir/tidewell.exe" reg 'a b' 'ë "q" 😀' '' > "$dir/out" 2> "$dir/err"
status=$?
printf 'reg\na b\në "q" 😀\n\nfrom standard input' > "$dir/expected"
[ "$status" -eq 7 ] || { echo "FAIL: exit status $status, expected 7" >&2; failed=1; }
cmp -s "$dir/out" "$dir/expected" || { echo "FAIL: the companion was given: $(od -c "$dir/out" | head -n 8)" >&2; failed=1; }
[ -s "$dir/err" ] && { echo "FAIL: standard error: $(cat "$dir/err")" >&2; failed=1; }

# Without the companion: one line naming it, status 1.
rm "$dir/tidewell-reg.exe"
"$run" "$dir/tidewell.exe" reg query x < /dev/null > "$dir/out" 2> "$dir/err"
status=$?
[ "$status" -eq 1 ] && [ ! -s "$dir/out" ] && grep -q 'tidewell-reg.exe is missing' "$dir/err" ||
    { echo "FAIL: a missing companion: status $status, $(cat "$dir/err")" >&2; failed=1; }

[ "$failed" -eq 0 ] && echo "companion tests passed"
exit "$failed"
