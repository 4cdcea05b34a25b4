#!/usr/bin/env bash
# One picture of how a frame's cost grows with the meadow: the CPU side alone (frame_cpu_bench,
# no device) and whole offscreen frames as the program draws them, at 600, 6000 and 60000 cards.
#   bench/plot.sh BUILD_DIR OUT.png
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR OUT.png" >&2; exit 2; }
build="$1"
out="$2"
data="$(mktemp)"
trap 'rm -f "$data"' EXIT

# Cards and microseconds of CPU per frame, one line per card count.
cpu_us() {
  "$build/bench/frame_cpu_bench" --benchmark_format=json 2>/dev/null |
    jq -r '.benchmarks[] | select(.run_type == "iteration") | "\(.name | split("/")[1]) \(.cpu_time)"'
}

# Median milliseconds of a whole frame, from the program's own --stats line.
whole_ms() {
  env -u DISPLAY "$build/app/Sylvaro" --offscreen --seed 42 --tick-ms 10 --stats --plants "$1" --frames "$2" |
    awk '/^frames/ { for (i = 1; i < NF; ++i) if ($i == "median") print $(i + 1) }'
}

# A frame of 60000 cards takes seconds; 30 of them give a median as steady as 300 of the others.
frames_for() { if [ "$1" -ge 60000 ]; then echo 30; else echo 300; fi; }

while read -r cards us; do
  ms=$(whole_ms "$cards" "$(frames_for "$cards")")
  echo "$cards $us $ms" | tee -a "$data"
done < <(cpu_us)

# The two axes show one time scale (1000 µs to the ms), so the gap between the lines is the
# device's share of a frame.
gnuplot <<GNUPLOT
set terminal pngcairo noenhanced size 900,600 font ",11"
set output "$out"
set title "Sylvaro frame cost against the number of cards"
stats "$data" using 2 name "cpu" nooutput
stats "$data" using (\$3 * 1000) name "whole" nooutput
low = (cpu_min < whole_min ? cpu_min : whole_min) / 4
high = (cpu_max > whole_max ? cpu_max : whole_max) * 6
set logscale xyy2
set xrange [300:120000]
set yrange [low:high]
set y2range [low / 1000:high / 1000]
set format y "%.0f"
set format y2 "%g"
set xlabel "cards (log scale)"
set ylabel "CPU time per frame, no device (µs)" textcolor rgb "#1f6fb4"
set y2label "whole offscreen frame, 640×480, 4× MSAA (ms)" textcolor rgb "#c0392b"
set xtics ("600" 600, "6000" 6000, "60000" 60000)
set ytics nomirror textcolor rgb "#1f6fb4"
set y2tics nomirror textcolor rgb "#c0392b"
set grid xtics ytics
set key bottom right
plot "$data" using 1:2 with linespoints lw 2 pt 7 lc rgb "#1f6fb4" title "CPU per frame (frame_cpu_bench, mean)", \
     "" using 1:2:(sprintf("%.0f µs", \$2)) with labels offset 0,-1.3 textcolor rgb "#1f6fb4" notitle, \
     "" using 1:(\$3 * 1000) with linespoints lw 2 pt 5 lc rgb "#c0392b" title "whole frame (Sylvaro --stats, median)", \
     "" using 1:(\$3 * 1000):(sprintf("%.1f ms", \$3)) with labels offset 0,1.3 textcolor rgb "#c0392b" notitle
GNUPLOT
echo "wrote $out"
