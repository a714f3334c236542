#!/usr/bin/env bash
# The program built with AddressSanitizer, started under Xvfb, used to open a demo ROM through its
# file dialog and closed through the window manager as a user closes it: LeakSanitizer checks at
# exit that nothing our code allocated was left behind (tests/lsan-suppressions.txt names the
# system libraries whose caches live as long as the process).
# Usage: leak_check.sh QUILLANE QUILLANE-TM. Exits 77 (skipped) without Xvfb, xdotool or openbox.
set -euo pipefail

quillane=$1
quillane_tm=$2

# shellcheck source=SCRIPTDIR/../../scripts/lib/x11-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/x11-session.sh"
require_tools Xvfb mcookie xauth xdotool openbox xprop
run_under_xvfb 1024x768x24 "$@"
# The sanitizers make the program start slowly.
x11_window_tenths=300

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
# The program's settings (recent files, window place) stay in this run's folder.
export XDG_CONFIG_HOME=$work/settings

# Closing a window the way a user does needs a window manager.
start_openbox "$work/config" "$work/openbox.log"
pids+=("$x11_openbox_pid")

rom=$work/demo.gba
"$quillane_tm" make-demo "$rom" >/dev/null

"$quillane" 2>"$work/stderr" &
pid=$!
pids+=("$pid")
main=$(window 'Quillane Professional')
click_form "$main" 208 188 # Open
dialog=$(window 'Open a Pokemon Advance ROM\.\.\.')
xdotool windowactivate --sync "$dialog"
xdotool type --delay 5 "$rom"
xdotool key Return
gone 'Open a Pokemon Advance ROM\.\.\.'
main=$(window 'Quillane Professional - BPRE')

xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+F4
status=0
wait "$pid" || status=$?
pids=("${pids[@]:0:1}")

if grep -q "Sanitizer" "$work/stderr"; then
  cat "$work/stderr" >&2
  echo "the sanitizers reported the above" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  cat "$work/stderr" >&2
  echo "quillane exited with status $status" >&2
  exit 1
fi
echo "quillane started, opened a ROM and closed; LeakSanitizer found no leak"
