#!/usr/bin/env bash
# The TMs menu's windows in the real program under Xvfb, driven by keys alone through the X server:
#  1. List1's context menu (the Menu key) opens the Learners grid of TM24; the filter, Space and
#     Ctrl+S make Pikachu forget it: exactly that mask byte changes, and quillane-tm agrees;
#  2. All TMs (Ctrl+T), its search, F2 and the move chooser with "Keep the item text" checked
#     make HM03 teach Waterfall: HM03's entry and the HM move list's entry change, nothing else;
#  3. the same without the check box makes TM01 teach Pound: its entry and its item's
#     description pointer change, as `quillane-tm set` changes them, nothing else.
# Usage: learners_end_to_end.sh QUILLANE QUILLANE-TM. Exits 77 (skipped) without Xvfb or
# xdotool.
set -euo pipefail

quillane=$1
quillane_tm=$2

# shellcheck source=SCRIPTDIR/../../../scripts/lib/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/x11-session.sh"
require_tools Xvfb mcookie xauth xdotool cmp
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
export XDG_CONFIG_HOME=$work/config

# Presses keys in window $1 once it has the focus.
keys() {
  local target=$1
  shift
  xdotool windowfocus --sync "$target"
  xdotool key --delay 30 "$@"
}

# Answers the message box that a save shows, and prints nothing.
confirm() {
  local message
  message=$(window 'Quillane Pro')
  keys "$message" Return
  gone 'Quillane Pro'
}

rom=$work/demo.gba
"$quillane_tm" make-demo "$rom" >/dev/null
cp "$rom" "$work/before.gba"
"$quillane" "$rom" &
pid=$!
main=$(window 'Quillane Professional - BPRE')

# 1. TM24 in the TM list, its context menu, Learners.
# Open has the focus; with Save and the move list still disabled, Tab goes on to the TM list.
keys "$main" Tab Home $(printf 'Down %.0s' $(seq 23))
keys "$main" Menu
window '' >/dev/null # the context menu, a window without a title
keys "$main" l       # its entry "&Learners..."
learners=$(window 'Learners')
keys "$learners" ctrl+f
xdotool type --delay 20 pikachu
keys "$learners" Return space ctrl+s
confirm
keys "$learners" Escape
gone 'Learners'
# Pikachu's mask is the 8 bytes at 0x252BC8 + 25 x 8; TM24 is bit 7 of its byte 2.
offset=$((0x252BC8 + 25 * 8 + 2))
actual=$(changes "$rom" "$work/before.gba")
old=$(od -An -tu1 -j "$offset" -N1 "$work/before.gba" | tr -d ' ')
[ "$actual" = "$offset $old $((old & 127))" ] ||
  fail $'expected only bit 7 of the byte at '"$offset"$' to clear; the bytes that changed:\n'"$actual"
if "$quillane_tm" learners "$rom" TM24 | grep -q $'^25\tPIKACHU$'; then
  fail "quillane-tm still lists PIKACHU as a learner of TM24"
fi
"$quillane_tm" can "$rom" PIKACHU | grep -q '^TM24' && fail "quillane-tm can PIKACHU still lists TM24"
echo "1. the Learners grid made PIKACHU forget TM24: one bit of one mask byte, as quillane-tm reads it"

# 2. All TMs, HM03 found by its move, F2, Waterfall (127) typed in the chooser.
cp "$rom" "$work/before-hm.gba"
keys "$main" ctrl+t
all=$(window 'All TMs')
keys "$all" ctrl+f
xdotool type --delay 20 surf
keys "$all" Return F2
chooser=$(window 'Change Move')
xdotool windowfocus --sync "$chooser"
xdotool type --delay 20 "127"
keys "$chooser" Tab Tab space Return # the list, "Keep the item text" checked, then OK
confirm
keys "$all" Escape
gone 'All TMs'
# HM03 is entry 52 of the TM/HM list at 4565004; the demo's HM move list lies where FireRed
# keeps it, at 0x25E014.
actual=$(changes "$rom" "$work/before-hm.gba")
[ "$actual" = "$((0x25E014 + 4)) 57 127"$'\n'"$((4565004 + 104)) 57 127" ] ||
  fail $'expected HM03 and the HM move list to change from 57 to 127 and nothing else:\n'"$actual"
echo "2. All TMs made HM03 teach WATERFALL, its item text kept: its entry and the HM move list's, nothing else"

# 3. All TMs again, TM01 (the first row), F2, Pound (1), the item text left to follow the move.
cp "$rom" "$work/before-tm.gba"
keys "$main" ctrl+t
all=$(window 'All TMs')
keys "$all" F2
chooser=$(window 'Change Move')
xdotool windowfocus --sync "$chooser"
xdotool type --delay 20 "pound"
keys "$chooser" Return
confirm
keys "$all" Escape
gone 'All TMs'
actual=$(changes "$rom" "$work/before-tm.gba")
cp "$work/before-tm.gba" "$work/reference.gba"
XDG_STATE_HOME=$work/reference-state "$quillane_tm" set "$work/reference.gba" TM01 1 >/dev/null
expected=$(changes "$work/reference.gba" "$work/before-tm.gba")
grep -qx "4565004 8 1" <<<"$actual" && [ "$actual" = "$expected" ] &&
  [ "$(wc -l <<<"$actual")" -gt 2 ] ||
  fail $'expected TM01\'s entry and its item\'s description pointer to change as quillane-tm set changes them:\n'"$actual"$'\nquillane-tm changes:\n'"$expected"
echo "3. All TMs made TM01 teach POUND: its entry and its item's description pointer, as quillane-tm does"

keys "$main" ctrl+q
wait "$pid" || fail "quillane ended with status $?"
pid=
