#!/usr/bin/env bash
# The editor's buttons follow the desktop's palette, under Xvfb with the palette set the way a
# desktop without its own Qt integration sets it (the qt6ct platform theme and one of its colour
# schemes): a dark scheme at start gives dark buttons; a light start switched to the dark scheme
# while running shows, once qt6ct has applied it, exactly the pixels of the dark start, and
# switched back, those of the light start.
# Usage: theme_end_to_end.sh QUILLANE. Exits 77 (skipped) without Xvfb, xdotool, ImageMagick or
# qt6ct.
set -euo pipefail

quillane=$1

# shellcheck source=SCRIPTDIR/../../../scripts/lib/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/x11-session.sh"
require_tools Xvfb mcookie xauth xdotool import convert compare
schemes=/usr/share/qt6ct/colors
if [ ! -f "$schemes/darker.conf" ] || [ ! -f "$schemes/simple.conf" ]; then
  echo "skipped: qt6ct is not installed (scripts/install-deps installs it)"
  exit 77
fi
run_under_xvfb 1024x768x24 "$@"

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORMTHEME=qt6ct
mkdir -p "$XDG_CONFIG_HOME/qt6ct"

# Chooses qt6ct's colour scheme $1. qt6ct notices a new file in its folder, not an edit in
# place, so the file is replaced whole.
scheme() {
  printf '[Appearance]\ncolor_scheme_path=%s/%s.conf\ncustom_palette=true\nstyle=Fusion\n' \
    "$schemes" "$1" >"$XDG_CONFIG_HOME/qt6ct/next.conf"
  mv "$XDG_CONFIG_HOME/qt6ct/next.conf" "$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
}

start() {
  xdotool mousemove 1000 700 # away from the window, so that no button shows its hover look
  "$quillane" &
  pid=$!
  main=$(window 'Quillane Professional')
  sleep 0.5
}

quit() {
  xdotool windowfocus --sync "$main"
  xdotool key ctrl+q
  wait "$pid" || fail "quillane ended with status $?"
  pid=
}

# The Save and Open buttons as the screen shows them, into the file $1.
buttons() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$main")"
  import -window root -crop "193x89+$((X + 112))+$((Y + $(form_top "$main") + 120))" +repage "$1"
}

brightness() {
  convert "$1" -colorspace Gray -format '%[fx:int(mean * 255)]' info:
}

# Waits until the buttons show exactly the pixels of the picture $1.
until_shown() {
  for _ in $(seq 50); do
    buttons "$work/now.png"
    if [ "$(compare -metric AE "$work/now.png" "$1" null: 2>&1)" = 0 ]; then
      return 0
    fi
    sleep 0.2
  done
  fail "the buttons did not change to $(basename "$1"); brightness now $(brightness "$work/now.png")"
}

scheme darker
start
buttons "$work/dark.png"
dark=$(brightness "$work/dark.png")
[ "$dark" -lt 110 ] || fail "a dark palette at start gave buttons of brightness $dark"
echo "dark palette at start: buttons of brightness $dark"
quit

scheme simple
start
buttons "$work/light.png"
light=$(brightness "$work/light.png")
[ "$light" -gt 170 ] || fail "a light palette at start gave buttons of brightness $light"
echo "light palette at start: buttons of brightness $light"

scheme darker
until_shown "$work/dark.png"
echo "switched to the dark palette while running: the pixels of a dark start"
scheme simple
until_shown "$work/light.png"
echo "switched back to the light palette: the pixels of a light start"
quit
