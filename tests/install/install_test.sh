#!/bin/sh
# The program installed as a package installs it (cmake --install into a
# private DESTDIR, prefix /usr) and run from there: the files in their places,
# the text verbs, the settings verb and the window, which must find its skin
# and help in <prefix>/share/tidewell and name <prefix>/bin/tidewell for
# start at login.
#   install_test.sh <build folder> <version> <AppStream id>
set -u
build=$1 version=$2 appId=$3
root=$(mktemp -d "${TMPDIR:-/tmp}/tidewell-install-XXXXXX")
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! DESTDIR="$root" cmake --install "$build" --prefix /usr >"$root/install.log" 2>&1; then
  cat "$root/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
prefix=$root/usr

for file in bin/tidewell libexec/tidewell/tidewell-reg libexec/tidewell/tidewell-window; do
  [ -x "$prefix/$file" ] || fail "$file is missing or not executable"
done
for file in share/tidewell/skins/winaqua.skn share/tidewell/help/index.html \
            share/applications/tidewell.desktop "share/metainfo/$appId.metainfo.xml" \
            share/man/man1/tidewell.1 share/icons/hicolor/scalable/apps/tidewell.svg \
            share/icons/hicolor/16x16/apps/tidewell.png share/icons/hicolor/256x256/apps/tidewell.png; do
  [ -s "$prefix/$file" ] || fail "$file is missing"
done
# Each picture is as large as the folder it is in says (PNG: width and height
# as 32-bit numbers at bytes 16 to 23).
for picture in "$prefix"/share/icons/hicolor/*x*/apps/tidewell.png; do
  size=${picture%/apps/tidewell.png}; size=${size##*/}
  read -r w0 w1 w2 w3 h0 h1 h2 h3 <<END
$(od -An -tu1 -j16 -N8 "$picture")
END
  shown="$(((w0 << 24) + (w1 << 16) + (w2 << 8) + w3))x$(((h0 << 24) + (h1 << 16) + (h2 << 8) + h3))"
  [ "$shown" = "$size" ] || fail "$picture is $shown"
done

tidewell=$prefix/bin/tidewell
out=$("$tidewell" --version 2>&1)
[ "$out" = "tidewell $version" ] || fail "--version said '$out'"

out=$(printf '> the  tide is\r\n> in at noon.\r\n' | "$tidewell" cleanse 2>&1)
[ "$out" = "the tide is in at noon." ] || fail "cleanse gave '$out'"

# tidewell-reg, found in libexec; the settings go to a private folder.
settings=$root/settings
key='HKCU\Software\Morvane Software\Tidewell'
TIDEWELL_REGISTRY_DIR=$settings "$tidewell" reg add "$key" /v AutoStart /d Yes /f >/dev/null ||
  fail "reg add"
out=$(TIDEWELL_REGISTRY_DIR=$settings "$tidewell" reg query "$key" /v AutoStart 2>&1)
case $out in *"AutoStart    REG_SZ    Yes"*) ;; *) fail "reg query gave '$out'" ;; esac

# The window, offscreen, with start at login on: it saves a picture of itself,
# says where it found its files, and writes its settings as it closes.
home=$root/home
mkdir -p "$home"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME="$home" \
      XDG_CONFIG_HOME="$root/config" TIDEWELL_REGISTRY_DIR="$settings" \
      TIDEWELL_SCREENSHOT="$root/main.png" "$tidewell" 2>"$root/window.err")
status=$?
[ $status -eq 0 ] || { cat "$root/window.err"; fail "the window ended with $status"; }
[ -s "$root/main.png" ] || fail "no picture of the window"
expected="program folder: $prefix/share/tidewell
skin: Win Aqua
help: $prefix/share/tidewell/help/index.html"
[ "$out" = "$expected" ] || fail "the window said
$out
instead of
$expected"
# No documents folder in this home: the file boxes start in the home folder.
grep -qxF "\"OpenFolder\"=\"$home\"" "$settings/HKEY_CURRENT_USER.reg" ||
  fail "OpenFolder is not the home folder"
# Start at login names the program as the user starts it, not its libexec half.
grep -qxF "Exec=\"$prefix/bin/tidewell\"" "$root/config/autostart/tidewell.desktop" ||
  fail "the autostart entry does not start $prefix/bin/tidewell"
grep -qF "\"tidewell\"=\"\\\"$prefix/bin/tidewell\\\"\"" "$settings/HKEY_CURRENT_USER.reg" ||
  fail "the Run value does not name $prefix/bin/tidewell"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/config/autostart/tidewell.desktop" || fail "the autostart entry is not valid"
fi

[ $failures -eq 0 ] || exit 1
echo "installed program: all good"
