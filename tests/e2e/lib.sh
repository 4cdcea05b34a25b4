# shellcheck shell=bash
# What the end-to-end scripts have in common: the "ok"/"not ok" reporting, the work folder,
# bounded calls and waiting, the program under test and its windows, the X server and the end
# of a run, and judging a picture of the meadow. Sourced, never run.

readonly SKY_BLUE="9 213 237"  # #09D5ED, the top edge of the background
readonly OCHRE="167 122 3"     # #A77A03, its bottom edge
# Per channel: absorbs rounding in the gradient, not a card drawn over it.
readonly TOLERANCE=12

# Screenshots and logs; kept, and named, when a check fails.
WORKDIR=$(mktemp -d)
readonly WORKDIR

# --- reporting ---------------------------------------------------------------

failures=0
# The report's own descriptor, which $(...) does not capture: a call that times out inside one
# still says so.
exec {report}>&1
# One line per call that timed out, wherever it ran: a count in a subshell would be lost.
readonly TIMED_OUT=$WORKDIR/timed-out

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

# expect_that WHAT WHY COMMAND...: one check that COMMAND succeeds, WHY saying what went wrong.
# WHY is worked out before COMMAND runs, so it must not describe what COMMAND waits for.
expect_that() {
  local what=$1 why=$2
  shift 2
  if "$@"; then pass "$what"; else fail "$what" "$why"; fi
}

# finish: exits 1, saying how many checks failed, if any did.
finish() {
  if [[ -f $TIMED_OUT ]]; then
    failures=$((failures + $(wc -l <"$TIMED_OUT")))
    rm "$TIMED_OUT"
  fi
  if ((failures > 0)); then
    echo "# $failures check(s) failed"
    exit 1
  fi
}

# require_tools TOOL...: exits 77, the status a test runner reads as a skip,
# when one is missing; the picture checks here add their own to the list.
require_tools() {
  local tool
  for tool in "$@" identify convert od awk timeout; do
    # type -P: the bounded tools below are shell functions of the same names.
    if ! type -P "$tool" >/dev/null; then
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

# current_check: the outermost check_ function running, which a timeout names.
current_check() {
  local name found=main
  for name in "${FUNCNAME[@]}"; do
    [[ $name != check_* ]] || found=$name
  done
  echo "$found"
}

# bounded SECONDS COMMAND...: runs COMMAND, ending it after SECONDS. A call that had to be ended
# fails the run with a line naming it and the check it was made for, and returns 124.
bounded() {
  local limit=$1 status=0
  shift
  timeout -k 5 "$limit" "$@" || status=$?
  if ((status == 124 || status == 137)); then
    echo "not ok - $(current_check): no answer from '${*:1:6}' within $limit s" >&"$report"
    echo "$*" >>"$TIMED_OUT"
    return 124
  fi
  return "$status"
}

# The X clients and the other tools that can wait on someone else, bounded wherever they are
# called: an X server that stops answering or an "import -window ''" waiting for a click would
# otherwise hang the run. Generous, for a loaded machine: an answer comes in well under a second.
readonly CALL_S=30
xdotool() { bounded "$CALL_S" xdotool "$@"; }
xwininfo() { bounded "$CALL_S" xwininfo "$@"; }
xprop() { bounded "$CALL_S" xprop "$@"; }
xrandr() { bounded "$CALL_S" xrandr "$@"; }
xrdb() { bounded "$CALL_S" xrdb "$@"; }
import() { bounded "$CALL_S" import "$@"; }
xmllint() { bounded "$CALL_S" xmllint "$@"; }

# run_limit SECONDS: the run ends by itself, with a "not ok" line naming the check it was in,
# once it has taken SECONDS, which is less than what a test runner allows it: a run is never
# ended from outside without saying where it was. Checks only end between calls, which are
# bounded.
run_limit() {
  local script=$$
  # shellcheck disable=SC2064 # the limit is fixed now
  trap "fail \"the run ends within $1 s\" \"still in \$(current_check)\"; exit 1" USR1
  (
    trap 'kill "$nap" 2>/dev/null; exit 0' TERM
    sleep "$1" &
    nap=$!
    wait "$nap" && kill -USR1 "$script"
  ) &
}

# one_line FILE: FILE holds exactly one line, ended.
one_line() {
  local text
  text=$(<"$1")
  # $(...) drops the final newline, so an empty tail means the line was ended.
  [[ -n $text && $text != *$'\n'* && -z $(tail -c1 "$1") ]]
}

# --- the program under test --------------------------------------------------

app_pid=""  # the program under test, in the background; empty once it has ended and been reaped

# start_program NAME COMMAND...: starts COMMAND in the background, its output in $WORKDIR/NAME.out
# and NAME.err. Without job control bash starts background jobs with SIGINT ignored, and SDL
# leaves an ignored signal alone, so Ctrl-C would never reach it; job control also gives the
# program a process group of its own to kill.
start_program() {
  local name=$1
  shift
  set -m
  "$@" >"$WORKDIR/$name.out" 2>"$WORKDIR/$name.err" &
  app_pid=$!
  set +m
}

# bash reaps an ended child as soon as it ends and keeps its status for wait, so kill -0 tells a
# running program from an ended one.
is_running() { kill -0 "$app_pid" 2>/dev/null; }
has_ended() { ! is_running; }

# stop_app: ends the program a check left running, whatever state it is in.
stop_app() {
  if [[ -n $app_pid ]]; then
    kill -KILL -- "-$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  app_pid=""
}

# ends_within SECONDS: waits for the program to end and sets exit_status and elapsed_ms; fails
# (and kills it) if it is still running after that long.
exit_status=""
elapsed_ms=""
# shellcheck disable=SC2034 # set for the scripts that source this
ends_within() {
  local started
  started=$(now_ms)
  # Nothing from the last program may pass for this one's.
  exit_status=""
  elapsed_ms=""
  if ! wait_until "$1" has_ended; then
    stop_app
    return 1
  fi
  elapsed_ms=$(($(now_ms) - started))
  exit_status=0
  wait "$app_pid" || exit_status=$?
  app_pid=""
}

# cpu_ticks: the program's user and system time so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }

# quiet_for SECONDS: over that long the program used at most 3 % of a core (3 ticks of 100 a
# second), as one that waits for events does; one drawing uses all of it.
quiet_for() {
  local before after
  quiet_ticks=""
  before=$(cpu_ticks) || return 1
  sleep "$1"
  after=$(cpu_ticks) || return 1
  quiet_ticks=$((after - before))
  ((quiet_ticks * 100 <= $1 * 3 * 100))
}

# line_written FILE: a background program has written a whole line into FILE, which the caller
# removed before starting it.
line_written() { [[ -s $1 && $(tail -c1 "$1") == "" ]]; }

# --- windows -----------------------------------------------------------------

window=""

# find_window CRITERION...: sets window to the first visible window xdotool finds by them, as
# --pid PID or --name REGEX.
find_window() {
  window=$(xdotool search --all --onlyvisible "$@" 2>/dev/null | head -n1) || true
  [[ -n $window ]]
}

# window_size WINDOW: WIDTHxHEIGHT of a window id, or of root; nothing once the window is gone.
window_size() {
  local which=(-id "$1")
  [[ $1 != root ]] || which=(-root)
  xwininfo "${which[@]}" 2>/dev/null |
    awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {if (w != "") print w "x" h}'
}

# is_unmapped WINDOW: the X server shows the window hidden.
is_unmapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsUnMapped'; }

# screenshot WINDOW FILE: what the X server holds of the window (an id, or root). Given an empty
# id, or one of a window that has gone, import waits for a click, holding the X server, so the
# window is looked up first: only one that goes in between still costs the call's bound.
screenshot() {
  [[ -n $1 ]] || return 1
  [[ $1 == root ]] || xwininfo -id "$1" >/dev/null 2>&1 || return 1
  import -window "$1" "png:$2" 2>/dev/null
}

# painted WINDOW FILE: something other than black shows.
painted() { screenshot "$1" "$2" && [[ $(convert "$2" -format '%[max]' info:) != 0 ]]; }

# new_frame WINDOW BASE: the window shows something other than BASE.png, which then becomes what
# it shows. Two in a row after an input prove the program has read it: SDL reads its input
# before each frame.
new_frame() {
  screenshot "$1" "$2-next.png" && [[ $(compare -metric AE "$2.png" "$2-next.png" null: 2>&1) != 0 ]] &&
    mv "$2-next.png" "$2.png"
}

# two_new_frames WINDOW BASE: as new_frame, twice, starting from what the window shows now.
two_new_frames() {
  screenshot "$1" "$2.png" && wait_until 60 new_frame "$1" "$2" && wait_until 60 new_frame "$1" "$2"
}

count_black() { awk '$1 <= 8 && $2 <= 8 && $3 <= 8 { n++ } END { print n + 0 }'; }

# --- the X server and the end ------------------------------------------------

# start_xvfb FOLDER and stop_xvfb, which the benchmarks use too.
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xvfb.sh"

# start_display: the run's private X server, logging into $WORKDIR; without one the run ends.
start_display() { must_start start_xvfb "$WORKDIR"; }
# start_display_with_second_screen WIDTHxHEIGHT: as start_display, with a second screen.
start_display_with_second_screen() { must_start start_xvfb "$WORKDIR" "$1"; }

# must_start COMMAND...: COMMAND starts Xvfb; when it fails, so does the run.
must_start() {
  if ! "$@"; then
    echo "Bail out! Xvfb did not start; see $WORKDIR/xvfb.log"
    failures=1
    exit 1
  fi
  echo "# Xvfb on $DISPLAY"
}

# cleanup: ends whatever the run left going, the X server last, then removes the work folder, or
# keeps it to be looked at when a check failed.
cleanup() {
  local pid
  stop_app
  # A window manager, the owner of a lent window, a silent display server, the watchdog.
  for pid in $(jobs -p); do
    [[ $pid == "$xvfb_pid" ]] || kill -TERM "$pid" 2>/dev/null || true
  done
  if [[ -n ${WINEPREFIX:-} ]]; then timeout 30 wineserver -k 2>/dev/null || true; fi
  stop_xvfb
  [[ ! -f $TIMED_OUT ]] || failures=$((failures + 1))
  if ((failures == 0)); then
    rm -rf "$WORKDIR"
  else
    echo "# screenshots and logs kept in $WORKDIR"
  fi
}
trap cleanup EXIT
# So that an interrupted run still goes through cleanup.
trap 'exit 130' INT
trap 'exit 143' TERM HUP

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

# against_background KIND WIDTH HEIGHT FIRST_ROW: how many of the pixels on stdin, rows FIRST_ROW
# on of a WIDTH x HEIGHT picture, are of KIND: "background", the colour the gradient has on
# that row (taken as a straight blend from sky blue on the top row to ochre on the last), or
# "grass". The gradient itself turns greenish half way down, so a grass pixel is one where green
# leads and the colour is well away from that row's background. Green must lead outright: black
# or grey, as cards drawn without their texture come out, is well away from the background too.
against_background() {
  local sky ochre
  read -r -a sky <<<"$SKY_BLUE"
  read -r -a ochre <<<"$OCHRE"
  awk -v kind="$1" -v width="$2" -v height="$3" -v first="$4" -v t="$TOLERANCE" \
    -v top_r="${sky[0]}" -v top_g="${sky[1]}" -v top_b="${sky[2]}" \
    -v bottom_r="${ochre[0]}" -v bottom_g="${ochre[1]}" -v bottom_b="${ochre[2]}" '
    function off(x) { return x < 0 ? -x : x }
    function max(a, b) { return a > b ? a : b }
    {
      down = (first + int((NR - 1) / width)) / (height - 1)
      away = max(off($1 - (top_r + (bottom_r - top_r) * down)),
                 max(off($2 - (top_g + (bottom_g - top_g) * down)),
                     off($3 - (top_b + (bottom_b - top_b) * down))))
      if (kind == "background" ? away <= t : $2 > $1 && $2 > $3 && away > 2 * t) n++
    }
    END { print n + 0 }'
}

# The cards may hide any part of the picture, so the top row only has to be mostly sky, and
# the bottom quarter, which also tells a picture stored upside down, only has to show its
# background somewhere. The quarter rather than the last row: cards near the eye can cover a
# small preview's whole last row (seen in about one picture in eight at 200x150), while the
# quarter always shows some (at least 1.8 % of it in 300 pictures at that size, and none at
# all once turned upside down).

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

# check_picture IMAGE WIDTH HEIGHT PREFIX: the background runs from sky blue at the top to
# ochre at the bottom, and grass fills the middle half of the rows, from a third of the way down.
check_picture() {
  local image=$1 width=$2 height=$3 prefix=$4 background meadow
  local quarter=$((height - height * 3 / 4)) first=$((height / 3)) rows=$((height / 2))
  check_top_row_sky "$image" "$width" "$prefix"
  background=$(pixels "$image" "${width}x${quarter}+0+$((height - quarter))" |
    against_background background "$width" "$height" "$((height - quarter))")
  if ((background * 200 >= width * quarter)); then
    pass "$prefix bottom quarter shows the gradient's ochre end between the cards ($background of $((width * quarter)) pixels)"
  else
    fail "$prefix bottom quarter shows the gradient's ochre end between the cards" \
      "only $background of $((width * quarter)) pixels near the gradient's colour for their row"
  fi
  meadow=$(pixels "$image" "${width}x${rows}+0+$first" | against_background grass "$width" "$height" "$first")
  if ((meadow * 100 >= width * rows * 50)); then
    pass "$prefix middle is meadow ($meadow of $((width * rows)) pixels)"
  else
    fail "$prefix middle is meadow" "only $meadow of $((width * rows)) pixels are grass"
  fi
}
