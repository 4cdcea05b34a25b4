#!/usr/bin/env bash
# Builds everything with AddressSanitizer, UBSan and the fuzz targets in build-sanitize, then
# runs the whole test suite there. Exits non-zero on a failed test or on any sanitizer report,
# even one from a run whose exit status a test script looks past.
#
#   scripts/check-sanitized.sh
set -euo pipefail

ROOT=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
readonly ROOT BUILD=$ROOT/build-sanitize
readonly LOGS=$BUILD/sanitizer-logs
start=$SECONDS
# shellcheck source=scripts/lib/debian.sh
source "$ROOT/scripts/lib/debian.sh"
install_missing clang-14 libclang-rt-14-dev

# libFuzzer comes with clang only, so the compiler is fixed rather than taken from the caller.
CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD" \
  -DSYLVARO_SANITIZE=ON -DSYLVARO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j2

# Reports go to files, listed at the end, rather than to stderr: a test that expects the
# program to fail would otherwise take a sanitizer's abort for the failure it wanted, and pass.
rm -rf "$LOGS"
mkdir -p "$LOGS"
# One prefix for both: with ASan and UBSan in one binary the later option wins anyway.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:log_path=$LOGS/report"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$LOGS/report"
export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizer/lsan.supp:print_suppressions=0"

# Mesa unloads its driver when the last display closes, and what the driver's globals still
# held then looks leaked, from a module too gone to be named, let alone suppressed. Loaded
# from the start, it is never unloaded. Every Mesa driver is one file under many names, so
# this one covers whichever the machine picks.
preload=()
mesa_driver=/usr/lib/$(clang-14 -print-multiarch)/dri/swrast_dri.so
if [[ -f $mesa_driver ]]; then
  preload=(env "LD_PRELOAD=$mesa_driver${LD_PRELOAD:+:$LD_PRELOAD}")
else
  echo "check-sanitized: no $mesa_driver, leaks of an unloaded GL driver may show" >&2
fi

status=0
"${preload[@]}" ctest --test-dir "$BUILD" --output-on-failure || status=$?

shopt -s nullglob
reports=("$LOGS"/*)
if ((${#reports[@]} > 0)); then
  for report in "${reports[@]}"; do
    echo "=== $report"
    cat -- "$report"
  done
  echo "check-sanitized: ${#reports[@]} sanitizer report(s), listed above" >&2
  ((status != 0)) || status=1
fi
echo "check-sanitized: done in $((SECONDS - start)) s, exit $status"
exit "$status"
