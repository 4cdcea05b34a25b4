#!/usr/bin/env bash
# Runs an offscreen Sylvaro from an existing build under valgrind's memcheck and fails on a
# definite leak or a memory error that tests/sanitizer/valgrind.supp does not account for.
#
#   scripts/check-leaks.sh BUILD_DIR
set -euo pipefail

if (($# != 1)); then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
ROOT=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
readonly ROOT APP=$1/app/Sylvaro
if [[ ! -x $APP ]]; then
  echo "check-leaks: no $APP; build it first (cmake -S . -B build && cmake --build build -j2)" >&2
  exit 2
fi
# shellcheck source=scripts/lib/debian.sh
source "$ROOT/scripts/lib/debian.sh"
install_missing valgrind
command -v valgrind >/dev/null || {
  echo "check-leaks: valgrind is not installed" >&2
  exit 2
}

WORKDIR=$(mktemp -d)
readonly WORKDIR
trap 'rm -rf "$WORKDIR"' EXIT
start=$SECONDS

# A cache of its own: every run then compiles and stores the shaders afresh, so the outcome
# does not hang on what earlier programs left in the user's cache.
# --keep-debuginfo names the GL driver in stacks taken before EGL unloaded it, which is what
# the suppressions match on; forty callers reach from deep in Mesa back to the project.
status=0
env -u DISPLAY MESA_SHADER_CACHE_DIR="$WORKDIR/shader-cache" \
  valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite --error-exitcode=3 \
  --suppressions="$ROOT/tests/sanitizer/valgrind.supp" --keep-debuginfo=yes --num-callers=40 \
  --log-file="$WORKDIR/memcheck.log" \
  "$APP" --offscreen --seed 1 --tick-ms 10 --frames 50 || status=$?

if ((status != 0)); then
  cat -- "$WORKDIR/memcheck.log"
  if ((status == 3)); then
    echo "check-leaks: memcheck found the errors or definite leaks above" >&2
  else
    echo "check-leaks: Sylvaro exited with status $status" >&2
  fi
fi
grep -E "definitely lost:|ERROR SUMMARY:" "$WORKDIR/memcheck.log" || true
echo "check-leaks: done in $((SECONDS - start)) s, exit $status"
exit "$status"
