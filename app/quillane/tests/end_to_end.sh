#!/usr/bin/env bash
# The real program under Xvfb, driven with xdotool through the real file dialog and message box:
# open the demo ROM, pick TM05 and the last move, save, and find exactly those two bytes changed.
# Usage: end_to_end.sh QUILLANE QUILLANE-TM. Exits 77 (skipped) without xvfb-run or xdotool.
set -euo pipefail

quillane=$1
quillane_tm=$2

# shellcheck source=SCRIPTDIR/../../../scripts/lib/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/x11-session.sh"
require_tools xvfb-run xauth xdotool cmp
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

rom=$work/demo.gba
"$quillane_tm" make-demo "$rom" >/dev/null
cp "$rom" "$work/before.gba"

"$quillane" &
pid=$!
main=$(window 'Quillane Professional')

click "$main" 208 188 # Open
dialog=$(window 'Open a Pokemon Advance ROM\.\.\.')
xdotool windowfocus --sync "$dialog"
xdotool type --delay 5 "$rom"
xdotool key Return
gone 'Open a Pokemon Advance ROM\.\.\.'
main=$(window 'Quillane Professional - BPRE')

click "$main" 38 88  # TM05 in the TM list
click "$main" 162 32 # a move in the move list, which takes the focus
xdotool key End      # the last move, 354
click "$main" 208 140 # Save
message=$(window 'Quillane Pro')
xdotool windowfocus --sync "$message"
xdotool key Return
gone 'Quillane Pro'

# TM05's entry is at 4565004 + 2 x 4, holding 46 (ROAR); cmp counts from 1 and prints octal.
expected=$'4565013 56 142\n4565014 0 1'
actual=$(cmp -l "$work/before.gba" "$rom" | awk '{ print $1, $2 + 0, $3 + 0 }' || true)
if [ "$actual" != "$expected" ]; then
  echo "expected the bytes of TM05 to change to 62 01 and nothing else; cmp -l says:" >&2
  echo "$actual" | head -n 20 >&2
  exit 1
fi
echo "saved TM05 = move 354; exactly its two bytes changed"
