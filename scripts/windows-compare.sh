#!/bin/sh
# The Windows build's text verbs give the Linux build's bytes and exit status:
# on the process benchmark's inputs (generated mail of 10 and 100 MiB with CR LF,
# 10 MiB with LF, and 10 MiB of blank lines, of spaces and of one-letter lines)
# and on a quoted reply with LF and with CR LF, from a file and from a pipe.
# Usage: windows-compare.sh LINUX-TIDEWELL WINDOWS-TIDEWELL MAILGEN
# (WINDOWS-TIDEWELL runs tidewell.exe, as build-windows/tidewell-run.sh does under wine;
# MAILGEN is the Linux build's tidewell_mailgen.)
set -u
linux=$1
windows=$2
mailgen=$3
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
failed=0
runs=0

# The quoted reply: a greeting line, nested quotes, a signature, non-ASCII text.
reply='On Mon, 3 Mar 2025, Anna Berg <anna@example.org> wrote:
> Hi Bob,
>
> > could you send the figures for März and the café'"'"'s
> > invoice before Friday?  the total was 1 250 € — i think.
>
> Thanks,
> Anna
> -- 
> Anna Berg · Example Ltd.
'
printf '%s' "$reply" > "$dir/reply-lf.txt"
printf '%s' "$reply" | sed 's/$/\r/' > "$dir/reply-crlf.txt"
"$mailgen" 10 > "$dir/mail10.txt"
"$mailgen" 100 > "$dir/mail100.txt"
tr -d '\r' < "$dir/mail10.txt" > "$dir/mail10lf.txt"
head -c 10485760 /dev/zero | tr '\0' '\n' > "$dir/blank10.txt"
{ printf 'a'; head -c 10485760 /dev/zero | tr '\0' ' '; printf 'b\n'; } > "$dir/spaces10.txt"
awk 'BEGIN { for (i = 0; i < 3495254; i++) printf "a\r\n" }' > "$dir/letters10.txt"

# compare INPUT HOW ARGS...: HOW is file (standard input a regular file) or pipe.
compare() {
    input=$1
    how=$2
    shift 2
    if [ "$how" = file ]; then
        "$linux" "$@" < "$dir/$input" > "$dir/linux.out" 2> /dev/null
        linux_status=$?
        "$windows" "$@" < "$dir/$input" > "$dir/windows.out" 2> "$dir/windows.err"
        windows_status=$?
    else
        cat "$dir/$input" | "$linux" "$@" > "$dir/linux.out" 2> /dev/null
        linux_status=$?
        cat "$dir/$input" | "$windows" "$@" > "$dir/windows.out" 2> "$dir/windows.err"
        windows_status=$?
    fi
    runs=$((runs + 1))
    if [ "$linux_status" -ne "$windows_status" ] || ! cmp -s "$dir/linux.out" "$dir/windows.out"; then
        echo "FAIL: $input ($how) $*: Linux status $linux_status, $(wc -c < "$dir/linux.out") bytes;" \
             "Windows status $windows_status, $(wc -c < "$dir/windows.out") bytes" >&2
        head -c 2000 "$dir/windows.err" >&2
        failed=$((failed + 1))
    fi
}

for input in reply-lf.txt reply-crlf.txt; do
    for how in file pipe; do
        compare "$input" "$how" cleanse
        compare "$input" "$how" cleanse --smart
        compare "$input" "$how" cleanse --raw
        compare "$input" "$how" cleanse --keep-blank-lines --no-double-spaces
        compare "$input" "$how" cleanse --remove 'ä' --replace '€' --with 'EUR CRLF'
        compare "$input" "$how" case proper
        compare "$input" "$how" case proper-all
        compare "$input" "$how" case upper
        compare "$input" "$how" case lower
        compare "$input" "$how" paragraphs --lines 1 --indent 2
    done
done
for input in mail10.txt mail10lf.txt mail100.txt blank10.txt spaces10.txt letters10.txt; do
    compare "$input" file cleanse
    compare "$input" pipe cleanse --smart
done
for input in mail10.txt mail10lf.txt; do
    compare "$input" file case proper
    compare "$input" pipe paragraphs --lines 1 --indent 3
done

echo "$((runs - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
