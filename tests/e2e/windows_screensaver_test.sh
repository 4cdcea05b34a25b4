#!/usr/bin/env bash
# The Windows screensaver, Sylvaro.scr, run under Wine on a private Xvfb server the ways Windows
# runs a screensaver: /s full screen until someone moves, /p inside the settings dialog's
# preview, /c and no argument for settings. /s and /p are run with Direct3D 11, then OpenGL.
#
#   windows_screensaver_test.sh CLOSE_WINDOW_BINARY WINDOWS_BUILD_DIR
#
# WINDOWS_BUILD_DIR holds x86_64/ as scripts/build-windows.sh leaves it; the screensaver's files
# are checked with the program's by windows_test.sh. The stand-in for the settings dialog,
# windows/preview_host.c, is built here with mingw-w64. Prints one "ok - ..." or "not ok - ..."
# line per check and exits 1 if any failed.
set -euo pipefail

if (($# != 2)); then
  echo "usage: $0 CLOSE_WINDOW_BINARY WINDOWS_BUILD_DIR" >&2
  exit 2
fi
CLOSE_WINDOW=$(realpath "$1")
SCR=$(realpath "$2")/x86_64/Sylvaro.scr
HOST_SOURCE=$(realpath "$(dirname "${BASH_SOURCE[0]}")/windows/preview_host.c")
readonly CLOSE_WINDOW SCR HOST_SOURCE

# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_tools Xvfb wine wineserver xdotool xwininfo import x86_64-w64-mingw32-gcc-posix

host_pid=""

export WINEPREFIX=$WORKDIR/wine WINEDEBUG=-all
# No prompts to fetch Wine's .NET and HTML engines, which nothing here uses.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Wine starts a program in seconds when the machine is idle, in tens of them when it is not.
readonly START_S=90

# --- the screensaver ---------------------------------------------------------

# start_scr NAME ARG...: starts the screensaver in the background, its output in $WORKDIR/NAME.*.
start_scr() {
  local name=$1
  shift
  start_program "$name" env -C "$WORKDIR" wine "$SCR" "$@"
}

# ends_with_status WHAT SECONDS STATUS: the screensaver ends within SECONDS, with STATUS.
ends_with_status() {
  if ends_within "$2"; then
    expect_that "$1 (status $exit_status)" "expected status $3" test "$exit_status" = "$3"
  else
    fail "$1" "still running after $2 s"
  fi
}

# sylvaro_windows: the visible windows captioned "Sylvaro", one a line.
sylvaro_windows() { xdotool search --onlyvisible --name '^Sylvaro$' 2>/dev/null || true; }

find_sylvaro() { find_window --name '^Sylvaro$'; }

# geometry: "WIDTHxHEIGHT+X+Y" of $window on the screen.
geometry() {
  xwininfo -id "$window" 2>/dev/null | awk '
    /Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
    /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w "x" h "+" x "+" y}'
}

screen_size() { xwininfo -root | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w "x" h}'; }

covers_screen() { [[ $(geometry) == "$(screen_size)+0+0" ]]; }

# painted_whole IMAGE: all four corners of IMAGE drawn, so no corner kept the black of a window
# that has not yet been drawn at its new size.
painted_whole() {
  local corner
  for corner in NorthWest NorthEast SouthWest SouthEast; do
    [[ $(convert "$1" -gravity "$corner" -crop 1x1+0+0 +repage -format '%[fx:maxima]' info:) != 0 ]] || return 1
  done
}

screen_painted() { screenshot "$window" "$1" && painted_whole "$1"; }

# full_screen_run WHAT: starts /s with the pointer mid-screen and waits for the meadow to cover
# the screen; false, with the failure told, if it does not.
full_screen_run() {
  local what=$1 width height shot=$WORKDIR/$1.png
  IFS=x read -r width height <<<"$(screen_size)"
  xdotool mousemove $((width / 2)) $((height / 2))
  start_scr "$what" /s
  if ! wait_until "$START_S" find_sylvaro || ! wait_until 30 covers_screen; then
    fail "/s ($what): the screensaver covers the screen" "window ${window:-none}, $(geometry)"
    return 1
  fi
  if ! wait_until 30 screen_painted "$shot"; then
    fail "/s ($what): the meadow is drawn over the whole screen" "a corner stayed black"
    return 1
  fi
}

check_full_screen() {
  local width height
  IFS=x read -r width height <<<"$(screen_size)"
  full_screen_run pointer || {
    stop_app
    return
  }
  pass "/s covers the screen, $(screen_size) at +0+0"
  check_picture "$WORKDIR/pointer.png" "$width" "$height" "/s: the screen's"

  # A pixel either way, more than once, so that some move ends a pixel from where the first was.
  local step
  for step in "+1 0" "0 +1" "-1 0" "0 -1" "+1 +1"; do
    read -r dx dy <<<"$step"
    xdotool mousemove --sync $((width / 2 + dx)) $((height / 2 + dy))
  done
  if ! two_new_frames "$window" "$WORKDIR/jitter" || has_ended; then
    fail "/s goes on when the pointer jitters by a pixel" \
      "$(has_ended && echo "it ended" || echo "it drew no two new frames")"
    return
  fi
  pass "/s goes on when the pointer jitters by a pixel"
  local moved
  xdotool mousemove $((width / 2 + 40)) $((height / 2))
  moved=$(now_ms)
  ends_with_status "/s ends when the pointer moves 40 pixels" 30 0
  echo "# it ended $(($(now_ms) - moved)) ms after the move"
}

check_key_press() {
  full_screen_run key || {
    stop_app
    return
  }
  xdotool key space
  ends_with_status "/s ends on a key press" 30 0
}

# meadow_pixels: how many pixels of the whole screen are grass.
meadow_pixels() {
  local width height shot=$WORKDIR/screen.png
  IFS=x read -r width height <<<"$(screen_size)"
  screenshot root "$shot"
  pixels "$shot" "${width}x$height+0+0" | against_background grass "$width" "$height" 0
}

# A box's icon and text are no grass; a meadow, however small its window, is thousands of pixels.
meadow_on_screen() { (($(meadow_pixels) >= 1000)); }

# check_settings NAME ARG...: a small message box captioned "Sylvaro", no meadow, and once it is
# closed, the end with status 0.
check_settings() {
  local name=$1 what="${2:-no argument}"
  shift
  start_scr "$name" "$@"
  if ! wait_until "$START_S" find_sylvaro; then
    fail "$what: a box captioned \"Sylvaro\" appears" "none within $START_S s"
    stop_app
    return
  fi
  local size
  size=$(geometry)
  size=${size%%+*}
  if [[ $(sylvaro_windows | wc -l) == 1 ]] && ((${size%x*} < 640 && ${size#*x} < 480)); then
    pass "$what: a small box captioned \"Sylvaro\" appears ($size)"
  else
    fail "$what: a small box captioned \"Sylvaro\" appears" "$(sylvaro_windows | wc -l) windows, $size"
  fi
  # A meadow takes a while to be drawn: one that does not come in that while never will.
  if wait_until 10 meadow_on_screen; then
    fail "$what: no meadow is drawn" "$(meadow_pixels) grass pixels on the screen"
  else
    pass "$what: no meadow is drawn"
  fi
  bounded "$CALL_S" "$CLOSE_WINDOW" "$window" || true
  ends_with_status "$what: closing the box ends it" 30 0
}

# --- the preview -------------------------------------------------------------

# Wine draws OpenGL in a child window through an X window of its own, and shows that inside the
# parent only when both windows are the same program's. The preview is the settings dialog's,
# so what the screensaver draws there stays in that X window, which is what is looked at here:
# the one window on the screen of the preview's size. Wine keeps it a pixel off the screen's
# top left corner, so a picture of it lacks its top row and left column.

# drawn_in_preview IMAGE WIDTHxHEIGHT: a window of that size shows the meadow, in IMAGE.
drawn_in_preview() {
  local id
  id=$(xwininfo -root -tree | awk -v size="$2" '$0 ~ " " size "[+]" {print $1; exit}')
  screenshot "$id" "$1" && painted_whole "$1"
}

# check_preview_picture IMAGE PREFIX: check_picture at the size IMAGE has.
check_preview_picture() {
  local width height
  IFS=x read -r width height <<<"$(image_size "$1")"
  check_picture "$1" "$width" "$height" "$2"
}

host_commands=""
preview=""

# start_host: the stand-in for the settings dialog, built and started; sets $preview to the
# preview's HWND, false if it does not come.
start_host() {
  if ! x86_64-w64-mingw32-gcc-posix -O2 -Wall -Wextra -Werror -o "$WORKDIR/preview_host.exe" "$HOST_SOURCE" \
    2>"$WORKDIR/host-build.err"; then
    fail "the stand-in for the settings dialog builds" "$(head -c 300 "$WORKDIR/host-build.err")"
    return 1
  fi
  rm -f "$WORKDIR/host-commands"
  mkfifo "$WORKDIR/host-commands"
  (cd "$WORKDIR" && exec wine preview_host.exe) <"$WORKDIR/host-commands" >"$WORKDIR/host.out" 2>"$WORKDIR/host.err" &
  host_pid=$!
  exec {host_commands}>"$WORKDIR/host-commands"
  if ! wait_until "$START_S" line_written "$WORKDIR/host.out"; then
    fail "the stand-in for the settings dialog gives its preview's HWND" "nothing within $START_S s"
    return 1
  fi
  # A Windows program ends its lines with CR LF.
  preview=$(tr -d '\r' <"$WORKDIR/host.out")
}

# host COMMAND: tells the stand-in for the settings dialog what to do.
host() { echo "$1" >&"$host_commands"; }

check_preview() {
  start_host || return
  start_scr preview /p "$preview"
  local shot=$WORKDIR/preview.png
  if ! wait_until "$START_S" drawn_in_preview "$shot" 200x150; then
    fail "/p draws in the preview" "nothing of 200x150 drawn within $START_S s"
    stop_app
    return
  fi
  check_preview_picture "$shot" "/p: the preview's"
  expect "/p opens no window of its own" test -z "$(sylvaro_windows)"

  host "size 320 240"
  shot=$WORKDIR/preview-larger.png
  if wait_until 30 drawn_in_preview "$shot" 320x240; then
    check_preview_picture "$shot" "/p: the preview's, made larger,"
  else
    fail "/p follows the preview's size" "nothing of 320x240 drawn within 30 s"
  fi

  host close
  ends_with_status "/p ends when the dialog closes the preview" 30 1
  expect "/p says so in one line: $(head -c 200 "$WORKDIR/preview.err")" one_line "$WORKDIR/preview.err"
  exec {host_commands}>&-
  wait "$host_pid" 2>/dev/null || true
  host_pid=""
}

# check_bad_argument EXPECTED_STATUS ARG...: one line and the status, promptly.
check_bad_argument() {
  local expected=$1 what
  shift
  what="$*"
  start_scr bad "$@"
  ends_with_status "$what ends promptly" "$START_S" "$expected"
  expect "$what says why in one line: $(head -c 200 "$WORKDIR/bad.err")" one_line "$WORKDIR/bad.err"
}

main() {
  start_display
  local started
  started=$(now_ms)
  bounded 300 wineboot -i >/dev/null 2>&1
  bounded 300 wineserver -w
  echo "# Wine prefix made in $(($(now_ms) - started)) ms"

  check_settings none
  check_settings c /c
  check_settings c-owner /C:123
  check_full_screen
  check_key_press
  check_bad_argument 2 /p 0
  check_bad_argument 2 /p nonsense
  check_bad_argument 2 /p
  check_preview
  # The preview has gone: its handle now names no window.
  if [[ -n $preview ]]; then check_bad_argument 1 /p "$preview"; fi

  # Windows hands a screensaver no option to pick its renderer: without d3d11.dll it draws
  # with OpenGL, as on a Windows whose driver offers no Direct3D 11.
  echo "# again, drawn with OpenGL: d3d11.dll disabled"
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;d3d11=d"
  check_full_screen
  check_preview
  finish
}

main
