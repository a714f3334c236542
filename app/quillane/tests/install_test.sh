#!/usr/bin/env bash
# Installs the build tree into a fresh prefix and checks what a desktop needs of it: launchers on
# bin/ that run and find Data/, the desktop entry naming the launcher, the icons with transparency.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail

build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in quillane quillane-tm; do
  [ -L "$prefix/bin/$program" ] && [ -x "$prefix/bin/$program" ] ||
    fail "bin/$program is not a launcher of an installed program"
done
# Through the launcher the program still finds the profiles beside its real executable.
"$prefix/bin/quillane-tm" make-demo "$prefix/demo.gba" >/dev/null
"$prefix/bin/quillane-tm" info "$prefix/demo.gba" | grep -q "BPRE.ini" ||
  fail "quillane-tm run through its launcher did not find Data/BPRE.ini"
# The editor starts and keeps running until it is stopped.
status=0
QT_QPA_PLATFORM=offscreen timeout 2 "$prefix/bin/quillane" 2>/dev/null || status=$?
[ "$status" -eq 124 ] || fail "the installed quillane ended with status $status instead of running"

entry=$prefix/share/applications/quillane.desktop
[ -f "$entry" ] || fail "no desktop entry"
grep -qx "Exec=$prefix/bin/quillane" "$entry" || fail "the desktop entry does not run the launcher"
grep -qx "Icon=quillane" "$entry" || fail "the desktop entry names another icon"
for size in 16 48; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/quillane.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # PNG header: width and height at bytes 16 and 20, colour type 6 (with alpha) at byte 25.
  header=$(od -An -tu1 -j16 -N10 "$icon" | tr -s ' ')
  [ "$header" = " 0 0 0 $size 0 0 0 $size 8 6" ] ||
    fail "the ${size}x${size} icon is not a ${size}x${size} picture with transparency: $header"
done
echo "installed into a fresh prefix: launchers, Data/, desktop entry and icons in place"
