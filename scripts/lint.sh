#!/usr/bin/env bash
# Formatting and static analysis of the project's own C++: any difference from .clang-format or
# any clang-tidy finding fails. Needs a configured build folder for its compile commands.
#
#   scripts/lint.sh [BUILD_DIR]    (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
# shellcheck source=scripts/lib/debian.sh
source scripts/lib/debian.sh
install_missing clang-format clang-tidy shellcheck jq

# The shell scripts, with the files they source followed.
mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
shellcheck -x "${scripts[@]}"

# The layers below the device layer draw nothing and open nothing: the core, its null twins, the
# card and the painters may not name SDL, OpenGL, a window system or the device layer. Each
# layer's include folder already keeps such a line from compiling; this is the second line, for
# a header found some other way.
if git grep -nE '^#include [<"](SDL|epoxy/|EGL/|GL/|GLES[23]/|emscripten|X11/|windows\.h|device/)' -- framework/core framework/null components assets; then
  echo "lint: a layer below the device layer includes SDL, OpenGL, a window system or the device layer" >&2
  exit 1
fi

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Two at a time: the machines this runs on have two cores.
# The Windows-only files need the Windows headers, and the web page's Emscripten's, which this
# build has not.
if ! git ls-files '*.cpp' ':!*Windows.cpp' ':!app/windows/*' ':!framework/device/D3d11*.cpp' \
  ':!scripts/windows/compile-hlsl.cpp' ':!*Web.cpp' ':!framework/device/Canvas*.cpp' ':!app/web/*' |
  xargs -P 2 -n 4 clang-tidy -p "$build" --quiet >"$log" 2>&1; then
  grep -E -A3 '(error|warning):' "$log" >&2
  echo "lint: clang-tidy found problems" >&2
  exit 1
fi
echo "lint: clean"
