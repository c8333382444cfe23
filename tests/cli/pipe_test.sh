#!/bin/sh
# The built program as a filter in real pipes and redirections.
# Usage: pipe_test.sh PATH-TO-TIDEWELL [text-verbs]
# With text-verbs, only the cases of the text verbs (the Windows build runs
# those under wine); without, also the settings verb, the libraries loaded and
# the window's start.
set -u
tidewell=$1
only=${2:-}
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

# The options for real mail: the survey of the first pass, from a pipe and from a file.
printf 'Anna <a@b.org> wrote:\nx -> y\n\nThanks,\nBob' > "$dir/expected"
printf 'Anna <a@b.org> wrote:\n> > x -> y\n>\n> Thanks,\n> Bob\n' > "$dir/in"
"$tidewell" cleanse --smart < "$dir/in" > "$dir/out"
status=$?
expect "cleanse --smart from a file" 0 "$dir/expected"
cat "$dir/in" | "$tidewell" cleanse --smart > "$dir/out"
status=$?
expect "cleanse --smart from a pipe" 0 "$dir/expected"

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

# One line on standard error, nothing on standard output, and the status.
expect_error() {
    [ "$status" -eq "$2" ] || fail "$1: exit status $status, expected $2"
    [ -s "$dir/out" ] && fail "$1: wrote $(od -c "$dir/out" | head -n 2)"
    [ "$(wc -l < "$dir/err")" -eq 1 ] || fail "$1: standard error was: $(cat "$dir/err")"
    grep -q "$3" "$dir/err" || fail "$1: standard error does not name '$3': $(cat "$dir/err")"
}

# Invalid input in a regular file (read twice, checked first): nothing written.
printf 'fine text\n\303\050' > "$dir/in"
"$tidewell" cleanse < "$dir/in" > "$dir/out" 2> "$dir/err"
status=$?
expect_error "invalid UTF-8 in a file" 1 "not valid UTF-8 at byte 10"

# Standard input that cannot be read.
"$tidewell" cleanse < "$dir" > "$dir/out" 2> "$dir/err"
status=$?
expect_error "a folder as input" 1 "cannot read standard input"

# A full disk, in every verb.
full_disk() {
    for verb in "$@"; do
        # shellcheck disable=SC2086
        echo "some text" | "$tidewell" $verb > /dev/full 2> "$dir/err"
        status=$?
        : > "$dir/out"
        expect_error "$verb to a full disk" 1 "cannot write standard output"
    done
}
full_disk cleanse "case upper" paragraphs --help --version

# Unknown verbs and options: a usage error, not the window.
for args in clean -v "--no-reflow"; do
    "$tidewell" $args < /dev/null > "$dir/out" 2> "$dir/err"
    status=$?
    expect_error "tidewell $args" 2 "unknown"
done

# A replacement that keeps growing the text fails instead of taking the memory.
printf 'banana' | "$tidewell" cleanse --replace a --with AA > "$dir/out" 2> "$dir/err"
status=$?
expect_error "runaway replacement" 1 "four times as long"

# A file and a pipe of the same text, bigger than the buffers, give the same result.
awk 'BEGIN { for (i = 0; i < 20000; i++) printf "> > Line %d of a quoted  reply that was\r\n> > wrapped by hand.\r\n\r\n", i }' > "$dir/big"
"$tidewell" cleanse < "$dir/big" > "$dir/fromfile"
cat "$dir/big" | "$tidewell" cleanse > "$dir/frompipe"
cmp -s "$dir/fromfile" "$dir/frompipe" || fail "a file and a pipe of the same text differ"
[ "$(wc -c < "$dir/fromfile")" -gt 1000000 ] || fail "the big text came out short"
# The same with LF line breaks, and nothing written for a bad byte at the end of megabytes
# of good text, even where the result of the good text would fill many output blocks.
tr -d '\r' < "$dir/big" > "$dir/biglf"
"$tidewell" cleanse < "$dir/biglf" > "$dir/fromfile"
cat "$dir/biglf" | "$tidewell" cleanse > "$dir/frompipe"
cmp -s "$dir/fromfile" "$dir/frompipe" || fail "a file and a pipe of the same LF text differ"
for copies in 1 8; do
    i=0
    : > "$dir/bad"
    while [ $i -lt $copies ]; do cat "$dir/big" >> "$dir/bad"; i=$((i + 1)); done
    offset=$(wc -c < "$dir/bad")
    printf 'end\377\r\n' >> "$dir/bad"
    "$tidewell" cleanse < "$dir/bad" > "$dir/out" 2> "$dir/err"
    status=$?
    expect_error "a bad byte after $copies big texts" 1 "not valid UTF-8 at byte $((offset + 3))"
done

if [ "$only" = text-verbs ]; then
    [ "$failed" -eq 0 ] && echo "all pipe tests of the text verbs passed"
    exit "$failed"
fi

export TIDEWELL_REGISTRY_DIR="$dir/registry"
"$tidewell" reg add 'HKCU\Software\T' /v a /d b /f > /dev/null
full_disk "reg query HKCU\Software\T"

# The command-line verbs load neither Qt Gui nor Qt Widgets (as the dynamic
# loader reports every library it maps, those opened later included). Where
# `tidewell` is linked statically it has no loader and maps no library at all.
static=false
readelf -l "$tidewell" | grep -q 'program interpreter' || static=true
for verb in cleanse "case upper" paragraphs --help --version "reg query HKCU\Software\T"; do
    # shellcheck disable=SC2086
    loaded=$(echo "some text" | LD_DEBUG=files "$tidewell" $verb 2>&1 > /dev/null | grep -o 'file=[^ ]*')
    if [ -n "$loaded" ] || [ "$static" = false ] || [ "${verb#reg}" != "$verb" ]; then
        echo "$loaded" | grep -q 'libc\.so' || fail "$verb: the loader did not report its libraries"
    fi
    echo "$loaded" | grep -Eq 'libQt6(Gui|Widgets)' && fail "$verb loads Qt Gui or Widgets"
done

# Without a window system, one line instead of Qt's abort; with Qt's own
# -platform option the window starts (and here saves a picture of itself and ends).
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tidewell" > "$dir/out" 2> "$dir/err"
status=$?
expect_error "no display" 1 "no display found"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TIDEWELL_SCREENSHOT="$dir/shot.png" \
    "$tidewell" -platform offscreen > "$dir/out" 2> "$dir/err"
status=$?
[ "$status" -eq 0 ] && [ -s "$dir/shot.png" ] ||
    fail "tidewell -platform offscreen: exit $status, $(cat "$dir/err")"

[ "$failed" -eq 0 ] && echo "all pipe tests passed"
exit "$failed"
