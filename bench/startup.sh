#!/usr/bin/env bash
# Start-up and memory, on an X server of its own.
#
# Start-up: process start to exit of bare_window (SDL2 and epoxy alone: a 4× multisampled
# window, one clear, one swap) and of Sylvaro --frames 1, taken in turns so that a change in the
# machine's load falls on both. Sylvaro exits as soon as its first frame is drawn and presented,
# so start to exit is start to first frame plus teardown, as it is for bare_window; what the
# program takes beyond bare_window is its own share: its scene, its first frame, its teardown.
# Then peak resident memory, offscreen and in a window.
#   bench/startup.sh BUILD_DIR [ROUNDS]
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [ROUNDS]" >&2; exit 2; }
sylvaro="$1/app/Sylvaro"
bare="$1/bench/bare_window"
rounds="${2:-10}"
scratch="$(mktemp -d)"
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"

cleanup() {
  stop_xvfb
  rm -rf "$scratch"
}
trap cleanup EXIT

# Microseconds from process start to exit.
run_us() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>"$scratch/stderr" || { echo "failed: $*" >&2; cat "$scratch/stderr" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

# In milliseconds; the lower middle, as the program's --stats takes it.
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR - 1) / 2) + 1] / 1000 }'; }

peak_rss_mb() {
  /usr/bin/time -v -o "$scratch/time" "$@" >/dev/null 2>"$scratch/stderr" ||
    { echo "failed: $*" >&2; cat "$scratch/stderr" "$scratch/time" >&2; exit 1; }
  awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$scratch/time"
}

start_xvfb "$scratch" || exit 1
export SDL_VIDEODRIVER=x11
: >"$scratch/bare"
: >"$scratch/sylvaro"
for _ in $(seq "$rounds"); do
  run_us "$bare" >>"$scratch/bare"
  run_us "$sylvaro" --frames 1 --seed 1 >>"$scratch/sylvaro"
done
bare_ms=$(median <"$scratch/bare")
sylvaro_ms=$(median <"$scratch/sylvaro")
echo "start to exit, median of $rounds (ms): bare_window $bare_ms  Sylvaro --frames 1 $sylvaro_ms" \
  " the program's own share $(awk -v a="$sylvaro_ms" -v b="$bare_ms" 'BEGIN { printf "%.1f", a - b }')"

offscreen=$(peak_rss_mb env -u DISPLAY "$sylvaro" --offscreen --seed 1 --tick-ms 10 --frames 300)
windowed=$(peak_rss_mb "$sylvaro" --seed 1 --tick-ms 10 --frames 300)
echo "peak resident memory, 300 frames (MB): offscreen $offscreen  windowed $windowed"
