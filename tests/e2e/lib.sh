# shellcheck shell=bash
# What the end-to-end scripts have in common: the "ok"/"not ok"
# reporting, waiting, the X server and the end of a run, and judging a
# picture of the meadow. Sourced, never run.

readonly SKY_BLUE="9 213 237"  # #09D5ED, the top edge of the background
readonly OCHRE="167 122 3"     # #A77A03, its bottom edge
# Per channel: absorbs rounding in the gradient, not a card drawn over it.
readonly TOLERANCE=12

# --- reporting ---------------------------------------------------------------

failures=0

pass() { echo "ok - $1"; }
fail() {
  echo "not ok - $1${2:+: $2}"
  failures=$((failures + 1))
}

# expect WHAT COMMAND...: one check that COMMAND succeeds.
expect() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

# finish: exits 1, saying how many checks failed, if any did.
finish() {
  if ((failures > 0)); then
    echo "# $failures check(s) failed"
    exit 1
  fi
}

# require_tools TOOL...: exits 77, the status a test runner reads as a skip,
# when one is missing; the picture checks here add their own to the list.
require_tools() {
  local tool
  for tool in "$@" identify convert od awk; do
    if ! command -v "$tool" >/dev/null; then
      echo "# SKIP: $tool is not installed"
      exit 77
    fi
  done
}

# --- time --------------------------------------------------------------------

now_ms() {
  local micros=${EPOCHREALTIME//[!0-9]/}
  echo $((10#$micros / 1000))
}

# wait_until SECONDS COMMAND...: retries COMMAND until it succeeds or time is up.
wait_until() {
  local deadline=$(($(now_ms) + $1 * 1000))
  shift
  until "$@"; do
    (($(now_ms) < deadline)) || return 1
    sleep 0.05
  done
}

# one_line FILE: FILE holds exactly one line, ended.
one_line() {
  local text
  text=$(<"$1")
  # $(...) drops the final newline, so an empty tail means the line was ended.
  [[ -n $text && $text != *$'\n'* && -z $(tail -c1 "$1") ]]
}

# --- the X server and the end ------------------------------------------------

# start_xvfb FOLDER and stop_xvfb, which the benchmarks use too.
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xvfb.sh"

# start_display: the run's private X server, logging into $WORKDIR; without one the run ends.
start_display() {
  if ! start_xvfb "$WORKDIR"; then
    echo "Bail out! Xvfb did not start; see $WORKDIR/xvfb.log"
    failures=1
    exit 1
  fi
  echo "# Xvfb on $DISPLAY"
}

# end_run: the last of every script's cleanup. Stops the X server, then removes the work folder,
# or keeps it to be looked at when a check failed.
end_run() {
  stop_xvfb
  if ((failures == 0)); then
    rm -rf "$WORKDIR"
  else
    echo "# screenshots and logs kept in $WORKDIR"
  fi
}

# --- the picture -------------------------------------------------------------

image_size() { identify -format '%wx%h' "$1"; }

# pixels IMAGE GEOMETRY: one "R G B" line per pixel of the region, row by row.
pixels() {
  convert "$1" -crop "$2" +repage -depth 8 rgb:- | od -An -v -tu1 -w3
}

# count_near "R G B": how many of the pixels on stdin are that colour.
count_near() {
  local r g b
  read -r r g b <<<"$1"
  awk -v r="$r" -v g="$g" -v b="$b" -v t="$TOLERANCE" '
    function off(x) { return x < 0 ? -x : x }
    off($1 - r) <= t && off($2 - g) <= t && off($3 - b) <= t { n++ }
    END { print n + 0 }'
}

# count_meadow WIDTH HEIGHT FIRST_ROW: grass pixels among the rows on stdin.
# The gradient itself turns greenish half way down, so a grass pixel is one
# where green leads and the colour is well away from that row's background
# (taken as a straight blend from sky blue on the top row to ochre on the last).
# Green must lead outright: black or grey, as cards drawn without their
# texture come out, is well away from the background too.
count_meadow() {
  local sky ochre
  read -r -a sky <<<"$SKY_BLUE"
  read -r -a ochre <<<"$OCHRE"
  awk -v width="$1" -v height="$2" -v first="$3" -v t="$TOLERANCE" \
    -v top_r="${sky[0]}" -v top_g="${sky[1]}" -v top_b="${sky[2]}" \
    -v bottom_r="${ochre[0]}" -v bottom_g="${ochre[1]}" -v bottom_b="${ochre[2]}" '
    function off(x) { return x < 0 ? -x : x }
    function max(a, b) { return a > b ? a : b }
    {
      down = (first + int((NR - 1) / width)) / (height - 1)
      away = max(off($1 - (top_r + (bottom_r - top_r) * down)),
                 max(off($2 - (top_g + (bottom_g - top_g) * down)),
                     off($3 - (top_b + (bottom_b - top_b) * down))))
      if ($2 > $1 && $2 > $3 && away > 2 * t) n++
    }
    END { print n + 0 }'
}

# The cards may hide any part of the picture, so the top row only has to be
# mostly sky, and the bottom row, which also tells a picture stored upside
# down, only has to show ochre somewhere.

# check_top_row_sky IMAGE WIDTH PREFIX: PREFIX names whose top row it is, as
# in "PREFIX top row is sky blue".
check_top_row_sky() {
  local sky
  sky=$(pixels "$1" "${2}x1+0+0" | count_near "$SKY_BLUE")
  if ((sky * 100 >= $2 * 60)); then
    pass "$3 top row is sky blue ($sky of $2 pixels)"
  else
    fail "$3 top row is sky blue" "only $sky of $2 pixels near #09D5ED"
  fi
}

# check_picture IMAGE WIDTH HEIGHT PREFIX: the background runs from sky blue
# at the top to ochre at the bottom, and grass fills the middle half of the
# rows, from a third of the way down.
check_picture() {
  local image=$1 width=$2 height=$3 prefix=$4 ochre meadow
  local first=$((height / 3)) rows=$((height / 2))
  check_top_row_sky "$image" "$width" "$prefix"
  ochre=$(pixels "$image" "${width}x1+0+$((height - 1))" | count_near "$OCHRE")
  if ((ochre >= 5)); then
    pass "$prefix bottom row shows ochre between the cards ($ochre of $width pixels)"
  else
    fail "$prefix bottom row shows ochre between the cards" "$ochre of $width pixels near #A77A03"
  fi
  meadow=$(pixels "$image" "${width}x${rows}+0+$first" | count_meadow "$width" "$height" "$first")
  if ((meadow * 100 >= width * rows * 50)); then
    pass "$prefix middle is meadow ($meadow of $((width * rows)) pixels)"
  else
    fail "$prefix middle is meadow" "only $meadow of $((width * rows)) pixels are grass"
  fi
}
