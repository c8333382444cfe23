#!/bin/sh
# The built program as a filter in real pipes and redirections.
# Usage: pipe_test.sh PATH-TO-TIDEWELL
set -u
tidewell=$1
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
failed=0

fail() {
    echo "FAIL: $1" >&2
    failed=1
}

# expect NAME EXPECTED-STATUS EXPECTED-OUTPUT-FILE: compares $dir/out and $status.
expect() {
    [ "$status" -eq "$2" ] || fail "$1: exit status $status, expected $2"
    cmp -s "$dir/out" "$3" || fail "$1: output differs: $(od -c "$dir/out" | head -n 5)"
}

# The pipe from the command's description: no trailing line break, since the cleanse drops it.
printf 'Hello there, how are you?' > "$dir/expected"
printf '> Hello  there,\r\n> how are\r\n> you?\r\n' | "$tidewell" cleanse --raw > "$dir/out"
status=$?
expect "cleanse --raw from a pipe" 0 "$dir/expected"

# The same text with LF line breaks, from a regular file (seekable standard input).
printf '> Hello  there,\n> how are\n> you?\n' > "$dir/in"
"$tidewell" cleanse < "$dir/in" > "$dir/out"
status=$?
expect "cleanse from a file" 0 "$dir/expected"

# Line breaks keep the input's convention through the whole program.
printf 'one\r\ntwo' > "$dir/expected"
printf 'one\r\ntwo\r\n' | "$tidewell" cleanse --no-reflow > "$dir/out"
status=$?
expect "cleanse --no-reflow keeps CR LF" 0 "$dir/expected"

# NUL, a lone CR and multi-byte characters pass untouched.
printf 'a\000b\rc\303\251\360\237\230\200' > "$dir/expected"
"$tidewell" cleanse --raw --no-remove --no-reflow < "$dir/expected" > "$dir/out"
status=$?
expect "binary-safe bytes" 0 "$dir/expected"

# Invalid input: status 1, nothing on standard output, one line on standard error.
printf 'ab\377cd' | "$tidewell" case upper > "$dir/out" 2> "$dir/err"
status=$?
: > "$dir/expected"
expect "invalid UTF-8" 1 "$dir/expected"
printf 'tidewell: input is not valid UTF-8 at byte 2\n' > "$dir/experr"
cmp -s "$dir/err" "$dir/experr" || fail "invalid UTF-8: standard error was: $(cat "$dir/err")"

# A usage error: status 2.
"$tidewell" paragraphs --lines 11 < /dev/null > "$dir/out" 2> "$dir/err"
status=$?
expect "bad number" 2 "$dir/expected"

[ "$failed" -eq 0 ] && echo "all pipe tests passed"
exit "$failed"
