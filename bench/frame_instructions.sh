#!/usr/bin/env bash
# Instructions per whole frame, counted by callgrind, with llvmpipe drawing on the program's own
# thread: the scene's work and the rasteriser's together, in a figure that no other load on a
# shared machine moves. Wall-clock figures on such a machine drift by more than the few percent
# a change to the frame makes; this one repeats to the instruction. Start-up is left out: the
# count of a 30-frame run less that of a 10-frame run, over the 20 frames between. Each build
# given is counted, side by side; its runs go at once, as each takes a core and about a minute.
#   bench/frame_instructions.sh BUILD_DIR [BUILD_DIR...]
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [BUILD_DIR...]" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# count BUILD FRAMES OUT: the instructions of an offscreen run of FRAMES frames, into OUT.
count() {
  env -u DISPLAY LP_NUM_THREADS=0 valgrind --tool=callgrind --callgrind-out-file="$3.out" \
    "$1/app/Sylvaro" --offscreen --seed 42 --tick-ms 10 --frames "$2" >"$3.log" 2>&1
  sed -n 's/^totals: //p' "$3.out" >"$3"
}

i=0
for build in "$@"; do
  count "$build" 10 "$scratch/$i-10" &
  count "$build" 30 "$scratch/$i-30" &
  i=$((i + 1))
done
wait

i=0
for build in "$@"; do
  for run in "$scratch/$i-10" "$scratch/$i-30"; do
    [ -s "$run" ] || { echo "$0: $build's run did not finish: $(tail -n 3 "$run.log")" >&2; exit 1; }
  done
  short=$(cat "$scratch/$i-10")
  long=$(cat "$scratch/$i-30")
  printf '%s: %d M instructions a frame (600 cards, 640x480, 4x MSAA)\n' "$build" $(((long - short) / 20 / 1000000))
  i=$((i + 1))
done
