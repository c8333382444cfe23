#!/bin/sh
# The files the desktop reads, checked by the desktop's own tools; 77 (skipped)
# when the tool is not installed.
#   desktop_files_test.sh desktop-entry|metainfo|manual-page <file>
set -u
kind=$1 file=$2
need() { command -v "$1" >/dev/null || { echo "$1 is not installed"; exit 77; }; }
case $kind in
  desktop-entry)
    need desktop-file-validate
    # It prints problems (hints included) and fails only on errors.
    out=$(desktop-file-validate "$file" 2>&1)
    status=$?
    [ -z "$out" ] || { echo "$out"; exit 1; }
    exit $status ;;
  metainfo)
    need appstreamcli
    appstreamcli validate --no-net "$file" ;;
  manual-page)
    need man
    export LC_ALL=C MANWIDTH=80
    # groff's warnings go to standard error and leave the exit status 0.
    warnings=$(man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$warnings"; exit 1; }
    man -l "$file" | grep -q "tidewell - clean up text copied out of e-mail" ||
      { echo "no NAME line"; exit 1; } ;;
  *)
    echo "unknown kind $kind"; exit 2 ;;
esac
