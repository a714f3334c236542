#!/usr/bin/env bash
# Tests that scripts/check-layers passes the project as it is and fails each include that breaks
# the layering, planted one at a time in a copy of the tracked files.
set -euo pipefail
source="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/copy
mkdir "$copy"
(cd "$source" && git ls-files -co --exclude-standard -z | xargs -0 tar cf - 2>/dev/null) |
  tar xf - -C "$copy"
(cd "$copy" && git init -q && git add -A)

failed=0
"$source/scripts/check-layers" "$copy" >/dev/null 2>&1 || {
  echo "FAIL: the project as it is breaks the layering"
  failed=1
}

# file | line planted | what the check must say
while IFS='|' read -r file line said; do
  cp "$copy/$file" "$work/saved"
  printf '%s\n' "$line" >>"$copy/$file"
  if out=$("$source/scripts/check-layers" "$copy" 2>&1); then
    echo "FAIL: $line in $file passed"
    failed=1
  elif [[ "$out" != *"$said"* ]]; then
    echo "FAIL: $line in $file: expected \"$said\" in: $out"
    failed=1
  fi
  cp "$work/saved" "$copy/$file"
done <<'CASES'
rom/gen3.cpp|#include <editor/form1.h>|layer rom may not use layer editor
rom/gen3.h|#include "rom/demo/demo_rom.h"|rom does not link it, so rom_demo must be PUBLIC
app/quillane-tm/commands.cpp|#include "app/quillane/form1_window.h"|a file of the program in app/quillane/
app/quillane-tm/commands.cpp|#include <QString>|only a target that links Qt may
platform/ascii.cpp|#include <QtCore/QString>|only a target that links Qt may
app/patching/patch_files.h|#include "rom/rom_image.h"|patching links it PRIVATE, so rom must be PUBLIC
editor/form1.cpp|#include "rom/testing/temp_dir.h"|only tests, benchmarks and testing/ may
button/model/facet_button.cpp|#include "button/render/facet_painter.h"|button_model does not link button_render
examples/two_buttons/main.cpp|#include "platform/ascii.h"|an example sees only the installed API
CASES

# A library that declares no layer.
sed -i 's/^  LAYER rom$//' "$copy/rom/CMakeLists.txt"
if out=$("$source/scripts/check-layers" "$copy" 2>&1) || [[ "$out" != *"library rom declares no LAYER"* ]]; then
  echo "FAIL: a library without LAYER passed: $out"
  failed=1
fi
exit "$failed"
