#!/bin/sh
# One line per command-line run: the checksum of its output, its exit status,
# the arguments and the input. Two builds that print the same lines behave the
# same on the process benchmark's inputs (10 MiB sizes), a quoted reply and the
# real-mail corpus, through every verb.
# Usage: output-snapshot.sh TIDEWELL MAILGEN [CORPUS-FOLDER]
set -u
tidewell=$1
mailgen=$2
corpus=${3:-$(dirname "$0")/../tests/mail}
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT

printf 'On Mon, 3 Mar 2025, Anna Berg <anna@example.org> wrote:\n> Hi Bob,\n>\n> > could you send the figures for M\303\244rz?  the total was 1 250 \342\202\254.\n>\n> Thanks,\n> Anna\n> -- \n> Anna\n' > "$dir/reply.txt"
"$mailgen" 10 > "$dir/mail10.txt"
tr -d '\r' < "$dir/mail10.txt" > "$dir/mail10lf.txt"
head -c 10485760 /dev/zero | tr '\0' '\n' > "$dir/blank10.txt"
{ printf 'a'; head -c 10485760 /dev/zero | tr '\0' ' '; printf 'b\n'; } > "$dir/spaces10.txt"
awk 'BEGIN { for (i = 0; i < 3495254; i++) printf "a\r\n" }' > "$dir/letters10.txt"
{ printf 'text\r\n'; head -c 10485760 /dev/zero | tr '\0' '\n'; printf 'text\r\n'; } > "$dir/textblank10.txt"
awk 'BEGIN { for (i = 0; i < 1600000; i++) print (i % 3 ? "word" : "another") }' > "$dir/words10.txt"
find "$corpus" -name '*.txt' | sort | xargs cat > "$dir/corpus.txt"
printf 'a\377b\n' > "$dir/bad.txt"

run() {
    input=$1
    shift
    "$tidewell" "$@" < "$dir/$input" > "$dir/out" 2> "$dir/err"
    status=$?
    echo "$(cat "$dir/out" "$dir/err" | sha256sum | cut -c1-16) $status $* < $input"
}

for input in reply.txt mail10.txt mail10lf.txt blank10.txt spaces10.txt letters10.txt \
             textblank10.txt words10.txt corpus.txt bad.txt; do
    run "$input" cleanse
    run "$input" cleanse --smart
    run "$input" cleanse --smart --explain
    run "$input" cleanse --quote-markers-only
    run "$input" cleanse --keep-short-lines
    run "$input" cleanse --keep-blank-lines --no-double-spaces
    run "$input" cleanse --no-reflow --replace CRLF --with ' '
    run "$input" cleanse --no-remove --replace e --with E --case-sensitive
    run "$input" cleanse --raw
    run "$input" paragraphs
    run "$input" paragraphs --lines 2 --indent 3
    run "$input" paragraphs --raw
    for mode in proper proper-all lower upper; do
        run "$input" case "$mode"
    done
done
run reply.txt cleanse --bogus
run reply.txt paragraphs --lines 11
