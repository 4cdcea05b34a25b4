#!/usr/bin/env bash
# The rules every renderer keeps, run on the 64-bit Windows program's two renderers, Direct3D 11
# and OpenGL, under Wine on a private Xvfb server (under Wine both draw through the host's
# OpenGL; Direct3D 11 through Wine's wined3d).
#
#   windows_renderer_rules.sh WINDOWS_BUILD_DIR
#
# WINDOWS_BUILD_DIR holds x86_64/renderer_rules.exe as scripts/windows/build-renderer-rules.sh
# leaves it. Prints one "ok - ..." or "not ok - ..." line per renderer and exits 1 if any failed.
set -euo pipefail

if (($# != 1)); then
  echo "usage: $0 WINDOWS_BUILD_DIR" >&2
  exit 2
fi
RULES=$(realpath "$1")/x86_64/renderer_rules.exe
readonly RULES

# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source-path=SCRIPTDIR source=wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"

require_tools Xvfb wine wineserver

# A whole suite on a software rasteriser through Wine: minutes when the machine is shared.
readonly SUITE_S=900
readonly WINE_S=300


# check_renderer NAME: the suite's tests on renderer NAME, as its instances are named.
check_renderer() {
  local name=$1 status=0 out=$WORKDIR/rules-$1
  (cd "$WORKDIR" && bounded "$SUITE_S" wine "$RULES" --gtest_filter="*/$name") >"$out.out" 2>"$out.err" ||
    status=$?
  if ((status == 0)) && grep -q '^\[  PASSED  \]' "$out.out"; then
    pass "$name keeps the renderer rules ($(grep -c '^\[       OK \]' "$out.out") tests)"
  else
    fail "$name keeps the renderer rules" \
      "status $status: $(grep -E '^\[  FAILED  \]|Failure' "$out.out" | sort -u | head -c 1500)"
  fi
}

main() {
  if [[ ! -f $RULES ]]; then
    fail "the renderer rules are built" "no $RULES (scripts/windows/build-renderer-rules.sh x86_64)"
    finish
  fi
  start_display
  bounded "$WINE_S" wineboot -i >/dev/null 2>&1
  bounded "$WINE_S" wineserver -w
  check_renderer Direct3D11
  check_renderer OpenGL
  check_home_untouched
  finish
}

main
