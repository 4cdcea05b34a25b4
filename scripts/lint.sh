#!/usr/bin/env bash
# Formatting and static analysis of the project's own C++: any difference from .clang-format or
# any clang-tidy finding fails. clang-tidy checks every C++ file the project holds, each with the
# compile commands of the first of the builds given that compiles it, so a file no build
# compiles fails too:
#
#   scripts/lint.sh [BUILD_DIR...]
#
# (default: build, build-windows/x86_64/build, build-web/build and build-sanitize, as .ci/run
# leaves them: Linux's, the Windows programs' with the renderer rules, the web page's, and the
# one that builds the fuzz target).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then set -- build build-windows/x86_64/build build-web/build build-sanitize; fi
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

# build_compiler BUILD_DIR: the C++ compiler the build runs.
build_compiler() { jq -r '.[0].command // .[0].arguments[0]' "$1/compile_commands.json" | cut -d' ' -f1; }

# compiled_by BUILD_DIR: the files the build compiles, from the project's root, sorted. The HLSL
# compiler is built by a command of the Windows build rather than by a target, so no compile
# command names it: clang-tidy reads it with those of the Windows build's nearest file.
compiled_by() {
  {
    jq -r '.[].file' "$1/compile_commands.json" | sed "s#^$PWD/##"
    if [[ $(build_compiler "$1") == *mingw32* ]]; then echo scripts/windows/compile-hlsl.cpp; fi
  } | sort -u
}

# compiler_arguments BUILD_DIR: what clang-tidy must be told, beyond the build's own commands, to
# read a file as that build's compiler does. Clang takes a cross compiler's commands for the
# host's: mingw's g++ is told its target and the folders of its C++ library, which Debian keeps
# under a -posix name that clang does not look for (but not GCC's own headers, whose builtins
# clang has its own of); Emscripten's em++ its target and the sysroot it adds to every command
# itself.
compiler_arguments() {
  local compiler
  compiler=$(build_compiler "$1")
  case $compiler in
    *mingw32*)
      echo "--extra-arg-before=--target=${compiler##*/}" | sed 's/-g++.*//'
      echo | "$compiler" -x c++ -E -v - 2>&1 | sed -n '/<...> search starts here/,/End of search/p' |
        grep -E '/c\+\+|/include$' | grep -v 'gcc/[^/]*/[^/]*/include$' | sed 's/^ */--extra-arg=-isystem/'
      ;;
    *em++)
      echo --extra-arg-before=--target=wasm32-unknown-emscripten
      "$compiler" --cflags | tr ' ' '\n' | grep -v '^-target$\|^wasm32-unknown-emscripten$\|^$' |
        sed 's/^/--extra-arg=/'
      # For wasm32, clang-tidy 14 takes an extern declaration in a header for a definition that
      # may be initialised dynamically; the Linux build checks the same headers for it.
      echo --checks=-bugprone-dynamic-static-initializers
      ;;
  esac
}

mapfile -t unchecked < <(git ls-files '*.cpp' | sort)
log=$(mktemp)
lists=$(mktemp -d)
trap 'rm -rf "$log" "$lists"' EXIT
for build in "$@"; do
  [ -f "$build/compile_commands.json" ] || { echo "lint: $build has no compile commands; build it first" >&2; exit 1; }
  compiled_by "$build" >"$lists/compiled"
  printf '%s\n' "${unchecked[@]}" | comm -12 - "$lists/compiled" >"$lists/here"
  mapfile -t unchecked < <(printf '%s\n' "${unchecked[@]}" | comm -23 - "$lists/compiled" | grep . || true)
  [ -s "$lists/here" ] || continue
  mapfile -t arguments < <(compiler_arguments "$build")
  # Two at a time: the machines this runs on have two cores.
  if ! xargs -P 2 -n 4 clang-tidy -p "$build" --quiet "${arguments[@]}" <"$lists/here" >"$log" 2>&1; then
    grep -E -A3 '(error|warning):' "$log" >&2
    echo "lint: clang-tidy found problems with $build's compile commands" >&2
    exit 1
  fi
done
if [ ${#unchecked[@]} -gt 0 ]; then
  printf 'lint: no build given compiles %s\n' "${unchecked[@]}" >&2
  exit 1
fi
echo "lint: clean"
