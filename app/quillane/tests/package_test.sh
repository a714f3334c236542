#!/usr/bin/env bash
# Builds the Debian package with `cpack -G DEB` and checks it without touching the system: its
# control fields and dependencies; extracted into a clean folder (dpkg -x), the programs, Data/,
# desktop entry (clean for desktop-file-validate), icons and MIME type in their places and the
# programs running from there; installed into and removed from an empty dpkg root (dpkg --root).
# Usage: package_test.sh BUILD_DIR. Exits 77 (skipped) without cpack, dpkg-deb or dpkg-shlibdeps.
set -euo pipefail

build=$(cd "$1" && pwd)
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps desktop-file-validate; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  fail "cpack failed: $(tail -n 20 "$work/cpack.log")"
shopt -s nullglob
debs=("$work"/out/quillane-pro_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one quillane-pro_*.deb, found: ${debs[*]:-none}"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "quillane-pro_${version}_${arch}.deb" ] || fail "unexpected name $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Package)" = quillane-pro ] || fail "the package is not named quillane-pro"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 qt6-qpa-plugins fonts-dejavu-core \
  fonts-ipafont-gothic; do
  grep -qxF "$needed" <<<"$names" || fail "Depends does not name $needed: $depends"
done

# The editor's files and nothing else (no developer files of the button's library).
strays=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' |
  grep -vE '^\./usr/(bin/[^/]+|lib/quillane-pro/.+|share/(applications/quillane\.desktop|icons/hicolor/[0-9x]+/apps/quillane\.png|mime/packages/quillane-pro\.xml))$' || true)
[ -z "$strays" ] || fail "the package holds files that are not the editor's: $strays"

# Extracted into a clean folder.
root=$work/root
dpkg -x "$deb" "$root"
app=$root/usr/lib/quillane-pro
for program in quillane quillane-tm facet-gallery facet-render; do
  [ -x "$app/$program" ] || fail "no program $program in /usr/lib/quillane-pro"
  [ "$(readlink "$root/usr/bin/$program")" = "../lib/quillane-pro/$program" ] ||
    fail "/usr/bin/$program is not the launcher of /usr/lib/quillane-pro/$program"
done
for profile in AXVE AXPE BPEE BPRE BPGE; do
  [ -f "$app/Data/$profile.ini" ] || fail "no profile Data/$profile.ini beside the programs"
done
entry=$root/usr/share/applications/quillane.desktop
grep -qx "Exec=/usr/bin/quillane %f" "$entry" || fail "the desktop entry does not run /usr/bin/quillane on a file"
grep -qx "MimeType=application/x-gba-rom;" "$entry" || fail "the desktop entry does not open GBA ROMs"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
for size in 16 22 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/quillane.png
  side="0 0 $((size >> 8)) $((size & 255))"
  [ "$(od -An -tu1 -j16 -N10 "$icon" 2>/dev/null | tr -s ' ')" = " $side $side 8 6" ] ||
    fail "no ${size}x${size} icon with transparency in the package"
done
mime=$root/usr/share/mime
grep -q 'type="application/x-gba-rom"' "$mime/packages/quillane-pro.xml" ||
  fail "the package does not carry the ROM's MIME type"
if command -v update-mime-database >/dev/null; then
  update-mime-database "$mime"
  grep -qx "application/x-gba-rom:\*.gba" "$mime/globs" || fail "the MIME type does not take *.gba"
fi

# The programs run from where they were extracted and find Data/ beside them.
"$root/usr/bin/quillane-tm" make-demo "$work/demo.gba" >/dev/null
"$root/usr/bin/quillane-tm" info "$work/demo.gba" | grep -qx "profile: $app/Data/BPRE.ini" ||
  fail "the packaged quillane-tm did not use its own Data/: $("$root/usr/bin/quillane-tm" info "$work/demo.gba")"
status=0
XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen timeout 2 "$root/usr/bin/quillane" \
  "$work/demo.gba" 2>/dev/null || status=$?
[ "$status" -eq 124 ] || fail "the packaged quillane ended with status $status instead of running"

# Installed into an empty dpkg root, whose missing libraries are the only complaint, and removed.
target=$work/target
mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates"
touch "$target/var/lib/dpkg/status"
dpkg --root="$target" --force-depends --force-not-root -i "$deb" >"$work/dpkg.log" 2>&1 ||
  fail "dpkg --root could not install the package: $(cat "$work/dpkg.log")"
[ "$(dpkg --root="$target" -s quillane-pro | grep '^Status:')" = "Status: install ok installed" ] ||
  fail "dpkg --root does not list the package as installed"
[ -x "$target/usr/lib/quillane-pro/quillane" ] && [ -L "$target/usr/bin/quillane" ] &&
  [ -f "$target/usr/share/applications/quillane.desktop" ] ||
  fail "dpkg --root did not put the files in place"
dpkg --root="$target" --force-not-root -r quillane-pro >>"$work/dpkg.log" 2>&1 ||
  fail "dpkg --root could not remove the package: $(cat "$work/dpkg.log")"
left=$(find "$target" ! -type d ! -path "$target/var/lib/dpkg/*")
[ -z "$left" ] || fail "removing the package left files behind: $left"
echo "$(basename "$deb"): control fields, files in place, programs run, installs and removes cleanly"
