#!/usr/bin/env bash
# The program built with AddressSanitizer, started under Xvfb, used to open a demo ROM through its
# file dialog and closed through the window manager as a user closes it: LeakSanitizer checks at
# exit that nothing our code allocated was left behind (tests/lsan-suppressions.txt names the
# system libraries whose caches live as long as the process).
# Usage: leak_check.sh QUILLANE QUILLANE-TM. Exits 77 (skipped) without xvfb-run, xdotool or openbox.
set -euo pipefail

quillane=$1
quillane_tm=$2

for tool in xvfb-run xauth xdotool openbox xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done
if [ -z "${QUILLANE_UNDER_XVFB:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    env QUILLANE_UNDER_XVFB=1 "$0" "$@"
fi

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

# Closing a window the way a user does needs a window manager; an empty configuration folder
# keeps any user settings out.
XDG_CONFIG_HOME=$work/config openbox --sm-disable 2>"$work/openbox.log" &
pids+=($!)
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done

# The window whose whole title is $1, once it is shown.
window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "no window '$1' appeared" >&2
  return 1
}
gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null || return 0
    sleep 0.1
  done
  echo "the window '$1' did not close" >&2
  return 1
}

rom=$work/demo.gba
"$quillane_tm" make-demo "$rom" >/dev/null

"$quillane" 2>"$work/stderr" &
pid=$!
pids+=("$pid")
main=$(window 'Quillane Professional')
xdotool mousemove --window "$main" 208 188 click 1 # Open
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
