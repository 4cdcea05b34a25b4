#!/usr/bin/env bash
# Whole frames as the program draws them: 2000 offscreen frames with a fixed 10 ms tick, each
# finished by the device before it is timed. No display is used, so none can slow it down.
#   bench/whole_frames.sh BUILD_DIR
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
env -u DISPLAY "$1/app/Sylvaro" --offscreen --seed 42 --tick-ms 10 --frames 2000 --stats
