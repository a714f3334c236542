# shellcheck shell=bash
# Sourced by the scripts that drive the real program under Xvfb with xdotool.

# Tenths of a second `window` waits for a window to appear; a caller whose program starts slowly
# (a sanitizer build) sets a larger figure.
: "${x11_window_tenths:=200}"

# Says why on stderr and ends the script as failed.
fail() {
  echo "$*" >&2
  exit 1
}

# The bytes of file $1 that differ from file $2, as "offset old new" in decimal, offsets from 0.
changes() {
  cmp -l "$2" "$1" | awk '
    function octal(text,  value, i) {
      for (i = 1; i <= length(text); i++) value = value * 8 + substr(text, i, 1)
      return value
    }
    { print $1 - 1, octal($2), octal($3) }' || true
}

# Exits 77 (skipped) unless every tool named is installed.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed (scripts/install-deps installs it)"
      exit 77
    fi
  done
}

# Runs the calling script again inside a fresh Xvfb server of screen $1 unless it already runs in
# one; the script's own arguments follow.
run_under_xvfb() {
  local screen=$1
  shift
  if [ -z "${QUILLANE_UNDER_XVFB:-}" ]; then
    exec "$(dirname "${BASH_SOURCE[0]}")/with-xvfb" "$screen" env QUILLANE_UNDER_XVFB=1 "$0" "$@"
  fi
}

# Starts openbox in the background, its pid in x11_openbox_pid, and waits until it manages the
# screen. An empty configuration folder $1 keeps the user's own settings out; its messages go to
# the file $2 when given.
start_openbox() {
  if [ -n "${2:-}" ]; then
    XDG_CONFIG_HOME=$1 openbox --sm-disable 2>"$2" &
  else
    XDG_CONFIG_HOME=$1 openbox --sm-disable &
  fi
  # shellcheck disable=SC2034 # read by the caller, which stops it
  x11_openbox_pid=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
}

# The window whose whole title is $1, once it is shown. Polled rather than --sync: a search
# fails outright when another window vanishes while it runs.
window() {
  local id
  for _ in $(seq "$x11_window_tenths"); do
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

# Waits until no shown window has the title $1, as patiently as window waits for one: a
# sanitizer build on a busy machine can take seconds to take a dialog down.
gone() {
  for _ in $(seq "$x11_window_tenths"); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null || return 0
    sleep 0.1
  done
  echo "the window '$1' did not close" >&2
  return 1
}

# Waits until the program of pid $1 shows at least $2 windows: an open menu is a window of its
# own, with no title to find it by.
shown() {
  for _ in $(seq "$x11_window_tenths"); do
    [ "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l)" -ge "$2" ] && return 0
    sleep 0.1
  done
  echo "the program of pid $1 did not show $2 windows" >&2
  return 1
}

# Waits until the file $1 holds the line $2, as patiently as window waits for a window: a helper
# program says there what it has done.
said() {
  for _ in $(seq "$x11_window_tenths"); do
    grep -qx -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "$1 did not say '$2'; it says: $(cat "$1" 2>/dev/null)" >&2
  return 1
}

# Clicks at a point of the window's client area.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# The editor's form sits below the menu bar; at the window's first, default size its height is
# the form's 217 pixels plus the menu bar's. Prints the menu bar's height for window $1.
form_top() {
  local height
  height=$(xdotool getwindowgeometry --shell "$1" | awk -F= '/^HEIGHT=/ { print $2 }')
  echo $((height - 217))
}

# Clicks at a point of the editor's form (the controls' own coordinates) in window $1, shown at
# its default size.
click_form() {
  click "$1" "$2" $(($3 + $(form_top "$1")))
}
