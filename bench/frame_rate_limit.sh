#!/usr/bin/env bash
# What a frame-rate limit saves: the program's CPU time over the same stretch of real time, with
# no limit and then limited to 60, 30 and 15 frames a second. Each run follows the real clock
# offscreen, is ended by SIGTERM after SECONDS, and counts its frames with --stats. The CPU time
# is the run's user and system time together, the software rasteriser's threads included; a run
# of one frame measures the start-up (the driver compiles its shaders for the first frame), which
# the share of a core leaves out.
#   bench/frame_rate_limit.sh BUILD_DIR [SECONDS] [WxH]
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [SECONDS] [WxH]" >&2; exit 2; }
sylvaro="$1/app/Sylvaro"
seconds="${2:-20}"
size="${3:-640x480}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# cpu_seconds: the user and system time of the shell's children so far, from what `times` wrote
# (a builtin run in a command substitution would speak of a subshell's children instead).
cpu_seconds() {
  sed -n 2p "$scratch/times" | awk '{
    total = 0
    for (i = 1; i <= 2; ++i) { split($i, t, /[ms]/); total += t[1] * 60 + t[2] }
    printf "%.2f", total
  }'
}

# run OPTIONS...: one run in a subshell of its own, so that `times` counts it alone; ended after
# SECONDS unless it ends first. Prints its --stats frame line and its CPU seconds.
run() {
  (
    env -u DISPLAY "$sylvaro" --offscreen --size "$size" --seed 1 --stats "$@" >"$scratch/out" &
    pid=$!
    if [[ " $* " != *" --frames "* ]]; then
      sleep "$seconds"
      kill -TERM "$pid"
    fi
    wait "$pid" || { echo "Sylvaro failed with status $?" >&2; exit 1; }
    times >"$scratch/times"
    echo "$(grep '^frames ' "$scratch/out") cpu $(cpu_seconds)"
  )
}

start=$(run --frames 1 | awk '{ print $NF }')
echo "$size, $seconds s of real time each, offscreen; start-up and first frame: $start s of CPU"
echo "limit   frames      fps      CPU  beyond start-up, of a core"
for limit in none 60 30 15; do
  if [ "$limit" = none ]; then line=$(run); else line=$(run --max-fps "$limit"); fi
  # frames N  median M ms  p95 P ms  fps F cpu C
  awk -v limit="$limit" -v start="$start" -v wall="$seconds" '{
    printf "%-6s %7d %8.1f %7.2f s %11.0f %%\n", limit, $2, $(NF - 2), $NF, 100 * ($NF - start) / wall
  }' <<<"$line"
done
