#!/usr/bin/env bash
# A long offscreen run at a small size, so that frames are cheap and many, watching the resident
# memory once a second. Memory that keeps growing after the warm-up is a leak somewhere per frame.
# It only prints; reading the figures is left to whoever runs it.
#   bench/soak.sh BUILD_DIR [FRAMES]
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [FRAMES]" >&2; exit 2; }
sylvaro="$1/app/Sylvaro"
frames="${2:-100000}"
warmup_s=5

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Empty once the process has gone (or is a zombie, which has no memory left to report).
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }

start=$(now_ms)
# No --stats: its frame times fill a buffer sized for the whole run, a page at a time, which
# would show here as 8 bytes of growth per frame.
env -u DISPLAY "$sylvaro" --offscreen --size 160x120 --seed 1 --tick-ms 10 --frames "$frames" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' INT TERM
warm="" warm_at="" last="" last_at="" samples=0
while kill -0 "$pid" 2>/dev/null; do
  rss=$(rss_kb "$pid")
  [ -n "$rss" ] || break
  at=$(($(now_ms) - start))
  samples=$((samples + 1))
  last=$rss last_at=$at
  if [ -z "$warm" ] && [ "$at" -ge $((warmup_s * 1000)) ]; then warm=$rss warm_at=$at; fi
  sleep 1
done
wait "$pid" || { echo "Sylvaro failed with status $?" >&2; exit 1; }

elapsed=$(($(now_ms) - start))
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
echo "$frames frames in $((elapsed / 1000)) s, $samples samples of VmRSS"
if [ -z "$warm" ]; then
  echo "the run ended before the ${warmup_s} s warm-up; use more frames" >&2
  exit 1
fi
echo "after warm-up (${warm_at} ms): $(mb "$warm")  last (${last_at} ms): $(mb "$last")  growth: $((last - warm)) kB"
