#!/usr/bin/env bash
# The real program under Xvfb, driven with xdotool as a user drives it:
#  1. Open, the real file dialog, TM05 and the last move, Save: exactly those two bytes and the
#     TM's item's description pointer change, as `quillane-tm set` changes them;
#  2. `quillane ROM` opens the ROM at start: a TM chosen and saved lands in that ROM, its item's
#     description pointer with it;
#  3. after a restart, File > Open Recent > 1 reopens it;
#  4. a ROM dragged from another program and dropped on the window (XDND) opens.
# Every run keeps its settings in its own folder.
# Usage: end_to_end.sh QUILLANE QUILLANE-TM DRAG-SOURCE. Exits 77 (skipped) without Xvfb or
# xdotool.
set -euo pipefail

quillane=$1
quillane_tm=$2
drag_source=$3

# shellcheck source=SCRIPTDIR/../../../scripts/lib/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/x11-session.sh"
require_tools Xvfb mcookie xauth xdotool cmp
run_under_xvfb 1024x768x24 "$@"

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config

# Starts the editor with the arguments given, in the work folder, where its file dialog then
# opens; its pid in pid.
start() {
  (cd "$work" && exec "$quillane" "$@") &
  pid=$!
  pids+=("$pid")
}

# Quits the editor with Ctrl+Q, as a user does, and waits until it has ended.
quit() {
  xdotool windowfocus --sync "$1"
  xdotool key ctrl+q
  wait "$pid" || fail "quillane ended with status $?"
  pids=()
}

# The bytes of $2 (the ROM before a save) that `quillane-tm set $2 $3 $4` changes, on a copy with
# a journal of its own: the TM's entry and its item's description pointer, which the window's
# save must change alike.
reference_changes() {
  cp "$2" "$work/reference.gba"
  XDG_STATE_HOME=$work/reference-state "$quillane_tm" set "$work/reference.gba" "$3" "$4" >/dev/null
  changes "$work/reference.gba" "$2"
}

# Whether the changes $1 are the entry's two lines $2 and $3 and the item's pointer bytes that
# the reference $4 changes: more than the entry, and nothing else.
entry_and_item_text() {
  grep -qx "$2" <<<"$1" && grep -qx "$3" <<<"$1" && [ "$1" = "$4" ] &&
    [ "$(wc -l <<<"$1")" -gt 2 ]
}

# Answers the message box that a save shows.
confirm() {
  local message
  message=$(window 'Quillane Pro')
  xdotool windowfocus --sync "$message"
  xdotool key Return
  gone 'Quillane Pro'
}

# 1. Through the Open button and the file dialog.
rom=$work/demo.gba
"$quillane_tm" make-demo "$rom" >/dev/null
cp "$rom" "$work/before.gba"
start
main=$(window 'Quillane Professional')
click_form "$main" 208 188 # Open
dialog=$(window 'Open a Pokemon Advance ROM\.\.\.')
xdotool windowfocus --sync "$dialog"
# The name alone, in the folder the dialog shows: a whole path typed makes the dialog go to its
# folder while it is typed, which on a busy machine empties the file name after it was typed.
xdotool type --delay 5 "$(basename "$rom")"
xdotool key Return
gone 'Open a Pokemon Advance ROM\.\.\.'
main=$(window 'Quillane Professional - BPRE')
click_form "$main" 38 88   # TM05 in the TM list
click_form "$main" 162 32  # a move in the move list, which takes the focus
xdotool key End            # the last move, 354
click_form "$main" 208 140 # Save
confirm
# TM05's entry is at 4565004 + 2 x 4, holding 46 (ROAR); its item now describes PSYCHO BOOST.
actual=$(changes "$rom" "$work/before.gba")
expected=$(reference_changes "$rom" "$work/before.gba" TM05 354)
entry_and_item_text "$actual" '4565012 46 98' '4565013 0 1' "$expected" ||
  fail $'expected the bytes of TM05 to change to 62 01 and its item\'s description pointer as quillane-tm set changes it, nothing else; they changed:\n'"$actual"$'\nquillane-tm changes:\n'"$expected"
echo "1. saved TM05 = move 354 through Open and Save; exactly its two bytes and its item's description pointer changed"
quit "$main"

# 2. A ROM named on the command line, of another game so that its title tells it apart.
named=$work/leafgreen.gba
"$quillane_tm" make-demo "$named" --game BPGE >/dev/null
cp "$named" "$work/named-before.gba"
start "$named"
main=$(window 'Quillane Professional - BPGE')
tm=$("$quillane_tm" info "$named" | awk '/^tm offset \(entry of TM01\):/ { print $NF }')
click_form "$main" 38 62  # TM03
click_form "$main" 162 32 # the move list
xdotool key Home          # move 1
xdotool key ctrl+s
confirm
# TM03 taught 352 (0x0160); move 1 is 01 00.
actual=$(changes "$named" "$work/named-before.gba")
expected=$(reference_changes "$named" "$work/named-before.gba" TM03 1)
entry_and_item_text "$actual" "$((tm + 4)) 96 1" "$((tm + 5)) 1 0" "$expected" ||
  fail $'expected the bytes of TM03 of the named ROM to change to 01 00 and its item\'s description pointer, nothing else:\n'"$actual"$'\nquillane-tm changes:\n'"$expected"
"$quillane_tm" list "$named" | grep -q $'^TM03\t1\t' ||
  fail "TM03 of the ROM named on the command line does not teach move 1: $("$quillane_tm" list "$named" | head -n 3)"
echo "2. quillane ROM opened the named ROM at start; TM03 = move 1 saved into it"
quit "$main"

# 3. After a restart the recent menu reopens it: Alt+F, Open Recent, the first entry.
start
main=$(window 'Quillane Professional')
xdotool windowfocus --sync "$main"
xdotool key alt+f
shown "$pid" 2 # the window and its File menu
xdotool key r
shown "$pid" 3 # and Open Recent beside it
xdotool key 1
window 'Quillane Professional - BPGE' >/dev/null
echo "3. after a restart, File > Open Recent > 1 reopened the BPGE ROM"
quit "$(window 'Quillane Professional - BPGE')"

# 4. A drop through the X server's drag and drop, from a program of its own.
start
main=$(window 'Quillane Professional')
"$drag_source" "$rom" 600 400 >"$work/drag.out" &
source_pid=$!
pids+=("$source_pid")
source_window=$(window 'Quillane drag source')
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/main_/')"
xdotool mousemove --window "$source_window" 50 30
xdotool mousedown 1
# Each step once the one before it is done: the pointer moves once the drag holds it, and the
# button is let go once the window has said it takes the drag.
said "$work/drag.out" dragging || fail "the drag did not start"
target_x=$((main_X + 60))
target_y=$((main_Y + $(form_top "$main") + 120))
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove $((650 + (target_x - 650) * step / 10)) $((430 + (target_y - 430) * step / 10))
done
said "$work/drag.out" accepted || fail "the window did not take the drag"
xdotool mouseup 1
said "$work/drag.out" dropped || fail "the window did not take the drop"
main=$(window 'Quillane Professional - BPRE') ||
  fail "the drop did not open the ROM; the drag source says: $(cat "$work/drag.out")"
echo "4. a ROM dropped on the window through XDND opened"
quit "$main"
