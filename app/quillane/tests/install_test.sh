#!/usr/bin/env bash
# Installs the build tree into a fresh prefix and checks what a desktop needs of it: launchers on
# bin/ that run and find Data/, the desktop entry naming the launcher and the ROM type (and clean
# for desktop-file-validate), the icons at every size with transparency, and the ROM's MIME type,
# registered when the system has none and left to the system when it has one.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail

build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}

# A system whose MIME database knows nothing of the ROM type.
mkdir -p "$work/bare-system/mime/packages"
prefix=$work/prefix
XDG_DATA_DIRS=$work/bare-system cmake --install "$build" --prefix "$prefix" >/dev/null

for program in quillane quillane-tm; do
  [ -L "$prefix/bin/$program" ] && [ -x "$prefix/bin/$program" ] ||
    fail "bin/$program is not a launcher of an installed program"
done
# Through the launcher the program still finds the profiles beside its real executable.
"$prefix/bin/quillane-tm" make-demo "$prefix/demo.gba" >/dev/null
"$prefix/bin/quillane-tm" info "$prefix/demo.gba" | grep -q "BPRE.ini" ||
  fail "quillane-tm run through its launcher did not find Data/BPRE.ini"
# The editor starts and keeps running until it is stopped, also with a ROM to open.
for args in "" "$prefix/demo.gba"; do
  status=0
  # shellcheck disable=SC2086 # the empty first run has no argument
  XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen timeout 2 "$prefix/bin/quillane" $args \
    2>/dev/null || status=$?
  [ "$status" -eq 124 ] || fail "the installed quillane $args ended with status $status instead of running"
done

entry=$prefix/share/applications/quillane.desktop
[ -f "$entry" ] || fail "no desktop entry"
grep -qx "Exec=$prefix/bin/quillane %f" "$entry" || fail "the desktop entry does not run the launcher on a file"
grep -qx "Icon=quillane" "$entry" || fail "the desktop entry names another icon"
grep -qx "MimeType=application/x-gba-rom;" "$entry" || fail "the desktop entry does not open GBA ROMs"
if command -v desktop-file-validate >/dev/null; then
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
  [ -z "$report" ] || fail "desktop-file-validate: $report"
fi
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/quillane.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # PNG header: width and height at bytes 16 and 20, colour type 6 (with alpha) at byte 25.
  header=$(od -An -tu1 -j16 -N10 "$icon" | tr -s ' ')
  side="0 0 $((size >> 8)) $((size & 255))"
  [ "$header" = " $side $side 8 6" ] ||
    fail "the ${size}x${size} icon is not a ${size}x${size} picture with transparency: $header"
done

mime=$prefix/share/mime/packages/quillane-pro.xml
[ -f "$mime" ] || fail "no MIME type installed on a system without one"
grep -q '<glob pattern="\*.gba"/>' "$mime" || fail "the MIME type does not name *.gba"
if command -v update-mime-database >/dev/null; then
  grep -qx "application/x-gba-rom:\*.gba" "$prefix/share/mime/globs" ||
    fail "the prefix's MIME database was not brought up to date: $(cat "$prefix/share/mime/globs" 2>&1)"
fi

# A system that knows the type keeps its own.
mkdir -p "$work/system/mime/packages"
printf '<mime-info><mime-type type="application/x-gba-rom"><glob pattern="*.gba"/></mime-type></mime-info>\n' \
  >"$work/system/mime/packages/freedesktop.org.xml"
output=$(XDG_DATA_DIRS=$work/system cmake --install "$build" --prefix "$work/second")
[ ! -e "$work/second/share/mime/packages/quillane-pro.xml" ] ||
  fail "the MIME type was installed although the system defines it"
grep -q "Not installing the MIME type application/x-gba-rom" <<<"$output" ||
  fail "the install did not say why it left the MIME type out"
echo "installed into a fresh prefix: launchers, Data/, desktop entry, icons and MIME type in place"
