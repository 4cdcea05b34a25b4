#!/usr/bin/env bash
# End-to-end checks of Sylvaro as XScreenSaver runs its modules, on a private Xvfb server: it
# draws in a window another program lends it (--window-id, XSCREENSAVER_WINDOW) or on the root
# window (--root), follows that window's size, opens none of its own, ends on SIGTERM, and
# says so in one line when the window goes or was never there.
#
#   screensaver_test.sh SYLVARO_BINARY HOST_WINDOW_BINARY SCREENSAVER_XML
#
# SCREENSAVER_XML is the module's description for XScreenSaver's settings, whose command the
# daemon runs.
#
# Prints one "ok - ..." or "not ok - ..." line per check and exits 1 if any
# failed, 77 if a tool it needs is missing.
set -euo pipefail

if (($# != 3)); then
  echo "usage: $0 SYLVARO_BINARY HOST_WINDOW_BINARY SCREENSAVER_XML" >&2
  exit 2
fi
readonly APP=$1 HOST_WINDOW=$2 SCREENSAVER_XML=$3

# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_tools Xvfb xwininfo xdotool xrandr import jq timeout xmllint

run_limit 540  # of the 600 s the test runner allows, less the longest bounded call
host_pid=""  # the program that lends the window, while it runs

# --- the lent window ---------------------------------------------------------

host=""

# open_host WIDTHxHEIGHT: a window of another program's, black until someone draws in it, as
# XScreenSaver lends one to its module; sets host to its id. The last host's file goes first:
# the redirection empties it only once the new host has started, and its id must not be read.
open_host() {
  host=""
  rm -f "$WORKDIR/host.out"
  "$HOST_WINDOW" "$1" >"$WORKDIR/host.out" 2>"$WORKDIR/host.err" &
  host_pid=$!
  wait_until 30 line_written "$WORKDIR/host.out" || return 1
  host=$(head -n1 "$WORKDIR/host.out")
}

# close_host: its program ends, and the X server destroys the window with it.
close_host() {
  kill "$host_pid" 2>/dev/null || true
  wait "$host_pid" 2>/dev/null || true
  host_pid=""
}

top_level_windows() { xwininfo -root -children | grep -c '^ *0x' || true; }

# shows_sky WINDOW FILE WIDTH: the window's top row is mostly sky blue.
shows_sky() {
  local sky
  screenshot "$1" "$2" || return 1
  sky=$(pixels "$2" "${3}x1+0+0" | count_near "$SKY_BLUE")
  ((sky * 100 >= $3 * 60))
}

# --- the program -------------------------------------------------------------

start_app() { start_program app "$APP" "$@"; }

# sigterm_ends_it HOW: as the daemon stops a module, with status 0 within 5 s.
sigterm_ends_it() {
  kill -TERM "$app_pid" 2>/dev/null || true
  if ! ends_within 5; then
    fail "SIGTERM ends the program $1" "still running after 5 s"
  elif ((exit_status != 0)); then
    fail "SIGTERM ends the program $1 with status 0" "status $exit_status; stderr: $(head -c 300 "$WORKDIR/app.err")"
  else
    pass "SIGTERM ends the program $1 with status 0 ($elapsed_ms ms)"
  fi
}

# --- the checks --------------------------------------------------------------

json_holds() { jq -e "$2" "$1" >/dev/null 2>&1; }

# The window is black where nothing was drawn, so a strip the program did not draw after the
# window grew stays black.
resized_cleanly() {
  [[ $(window_size "$host") == 600x200 ]] && screenshot "$host" "$WORKDIR/resized.png" &&
    [[ $(image_size "$WORKDIR/resized.png") == 600x200 ]] &&
    (($(pixels "$WORKDIR/resized.png" 200x200+400+0 | count_black) == 0))
}

check_window_id() {
  local before after dump=$WORKDIR/scene.json last=$WORKDIR/last.png
  if ! open_host 400x300; then
    fail "a window to lend opens" "$(head -c 300 "$WORKDIR/host.err")"
    return
  fi
  before=$(top_level_windows)
  start_app --window-id "$host" --screenshot "$last" --dump-scene "$dump"
  if ! wait_until 60 painted "$host" "$WORKDIR/lent.png"; then
    fail "--window-id draws in the window" "still black after 60 s; stderr: $(head -c 300 "$WORKDIR/app.err")"
    stop_app
    close_host
    return
  fi
  check_picture "$WORKDIR/lent.png" 400 300 "with --window-id, the lent window's"
  after=$(top_level_windows)
  expect_that "with --window-id it opens no window of its own" "top-level windows: $before before, $after after" \
    test "$after" = "$before"

  xdotool windowsize "$host" 600 200
  if wait_until 30 resized_cleanly; then
    pass "when the lent window grows to 600x200, the program draws all of it"
  else
    fail "when the lent window grows to 600x200, the program draws all of it" \
      "window $(window_size "$host"), picture $(image_size "$WORKDIR/resized.png" 2>/dev/null || echo "none")"
  fi
  [[ -f $WORKDIR/resized.png ]] && check_top_row_sky "$WORKDIR/resized.png" 600 "after the resize the lent window's"

  # Larger than the X display takes in one picture, as X11's largest window is: nothing is shown
  # meanwhile, one line says so, and the program draws again once the window is smaller.
  xdotool windowsize "$host" 32767 32767
  wait_until 30 grep -q "too large: 32767x32767" "$WORKDIR/app.err" || true
  xdotool windowsize "$host" 600 200
  if wait_until 30 test "$(window_size "$host")" = 600x200 && two_new_frames "$host" "$WORKDIR/after-largest" &&
    is_running; then
    pass "a lent window larger than the display shows a picture in leaves the program running, drawing once smaller"
  else
    fail "a lent window larger than the display shows a picture in leaves the program running, drawing once smaller" \
      "$(has_ended && echo "it ended" || echo "no two new frames"); stderr: $(head -c 300 "$WORKDIR/app.err")"
  fi
  expect_that "and says so on one line" "$(head -c 300 "$WORKDIR/app.err")" \
    test "$(grep -c "too large: 32767x32767 pixels" "$WORKDIR/app.err")" = 1

  sigterm_ends_it "drawing in a lent window"
  expect_that "its last frame is of the lent window's size, 600x200" "$(image_size "$last" 2>&1)" \
    test "$(image_size "$last" 2>/dev/null)" = 600x200
  expect_that "the main form's client size followed the lent window" \
    "the dump's viewport: $(jq -c .viewport "$dump" 2>&1)" json_holds "$dump" '.viewport == {width: 600, height: 200}'
  expect_that "the lent window is left to its program" "it has gone" test -n "$(window_size "$host")"
  close_host
}

# XScreenSaver names its window in XSCREENSAVER_WINDOW and runs the command its settings wrote
# from the module's description, "sylvaro --root --max-fps 30": the window it names wins over the
# real root window.
check_screensaver_window() {
  local root_shot=$WORKDIR/root-untouched.png sky arguments
  if ! arguments=$(xmllint --xpath 'string(/screensaver/command/@arg)' "$SCREENSAVER_XML" 2>&1); then
    fail "the XScreenSaver description is well-formed and gives a command" "$arguments"
    return
  fi
  if ! open_host 320x240; then
    fail "a window to lend opens" "$(head -c 300 "$WORKDIR/host.err")"
    return
  fi
  # shellcheck disable=SC2086 # the description's arguments are words on purpose
  XSCREENSAVER_WINDOW=$host start_app $arguments --dump-scene "$WORKDIR/daemon.json"
  if wait_until 60 shows_sky "$host" "$WORKDIR/daemon.png" 320; then
    pass "with XSCREENSAVER_WINDOW set, the description's command ($arguments) draws in the window it names"
    screenshot root "$root_shot" || true
    sky=$(pixels "$root_shot" 800x1+400+0 | count_near "$SKY_BLUE")
    expect_that "and leaves the root window alone" "$sky sky-blue pixels on its top row, beside the window" \
      test "$sky" = 0
  else
    fail "with XSCREENSAVER_WINDOW set, the description's command ($arguments) draws in the window it names" \
      "no sky after 60 s; stderr: $(head -c 300 "$WORKDIR/app.err")"
  fi
  sigterm_ends_it "drawing in XSCREENSAVER_WINDOW's window"
  expect_that "the main form's client size is the lent window's from the start" \
    "the dump's viewport: $(jq -c .viewport "$WORKDIR/daemon.json" 2>&1)" \
    json_holds "$WORKDIR/daemon.json" '.viewport == {width: 320, height: 240}'
  close_host
}

# XScreenSaver's settings panel previews a module in a window of its own: it runs the command its
# settings wrote, "sylvaro --root", with " --window-id 0x%X" added, and no XSCREENSAVER_WINDOW.
check_settings_preview() {
  local root_shot=$WORKDIR/preview-root.png sky arguments what
  arguments=$(xmllint --xpath 'string(/screensaver/command/@arg)' "$SCREENSAVER_XML" 2>/dev/null) || arguments=--root
  if ! open_host 200x150; then
    fail "a window to lend opens" "$(head -c 300 "$WORKDIR/host.err")"
    return
  fi
  what="the settings panel's preview (sylvaro $arguments --window-id $(printf '0x%X' "$host")) draws in its window"
  # shellcheck disable=SC2086 # the description's arguments are words on purpose
  start_app $arguments --window-id "$(printf '0x%X' "$host")"
  if wait_until 60 shows_sky "$host" "$WORKDIR/preview.png" 200; then
    pass "$what"
    screenshot root "$root_shot" || true
    sky=$(pixels "$root_shot" 800x1+400+0 | count_near "$SKY_BLUE")
    expect_that "and leaves the root window alone" "$sky sky-blue pixels on its top row, beside the window" \
      test "$sky" = 0
  else
    fail "$what" "no sky after 60 s; status ${exit_status:-none}; stderr: $(head -c 300 "$WORKDIR/app.err")"
  fi
  sigterm_ends_it "drawing the settings panel's preview"
  close_host
}

check_root() {
  local before after
  before=$(top_level_windows)
  start_app --root --dump-scene "$WORKDIR/root.json"
  if wait_until 60 shows_sky root "$WORKDIR/root.png" 1280; then
    check_picture "$WORKDIR/root.png" 1280 1024 "with --root, the root window's"
  else
    fail "--root draws on the root window" "no sky after 60 s; stderr: $(head -c 300 "$WORKDIR/app.err")"
  fi
  after=$(top_level_windows)
  expect_that "with --root it opens no window of its own" "top-level windows: $before before, $after after" \
    test "$after" = "$before"

  # The screen changes size, as when a monitor is plugged in; Xvfb complains of its one output
  # but takes the new size.
  xrandr --fb 1000x800 >/dev/null 2>&1 || true
  if wait_until 30 root_resized; then
    pass "when the screen shrinks to 1000x800, the program draws all of the root window"
  else
    fail "when the screen shrinks to 1000x800, the program draws all of the root window" \
      "root window $(window_size root); $(image_size "$WORKDIR/root-shrunk.png" 2>/dev/null || echo "no picture")"
  fi
  expect_that "and says nothing of it" "stderr: $(head -c 300 "$WORKDIR/app.err")" test ! -s "$WORKDIR/app.err"
  sigterm_ends_it "drawing on the root window"
  expect_that "the main form's client size followed the screen" \
    "the dump's viewport: $(jq -c .viewport "$WORKDIR/root.json" 2>&1)" \
    json_holds "$WORKDIR/root.json" '.viewport == {width: 1000, height: 800}'
  # Shrunk below its one output's mode, the screen lost that output, which the next run needs.
  xrandr --fb 1280x1024 --output screen --mode 1280x1024 >/dev/null 2>&1 || true
}

# A picture still drawn for the old size leaves its strip of ochre along the top.
root_resized() {
  [[ $(window_size root) == 1000x800 ]] && shows_sky root "$WORKDIR/root-shrunk.png" 1000 &&
    [[ $(image_size "$WORKDIR/root-shrunk.png") == 1000x800 ]]
}

# check_window_goes [unmapped]: the window is destroyed while the program draws in it, or once
# it has been unmapped, when the program draws nothing and asks the server nothing.
check_window_goes() {
  local what="when the lent window is ${1:+unmapped and then }destroyed the program ends" line
  if ! open_host 320x240; then
    fail "a window to lend opens" "$(head -c 300 "$WORKDIR/host.err")"
    return
  fi
  start_app --window-id "$host"
  if ! wait_until 60 painted "$host" "$WORKDIR/doomed.png"; then
    fail "$what" "it never drew in the window; stderr: $(head -c 300 "$WORKDIR/app.err")"
    stop_app
    close_host
    return
  fi
  # Unmapped, the program has stopped drawing once its time has stopped counting.
  if [[ -n ${1:-} ]]; then
    xdotool windowunmap "$host"
    if ! wait_until 10 is_unmapped "$host" || ! wait_until 30 quiet_for 1; then
      fail "$what" "the window is $(is_unmapped "$host" && echo unmapped || echo mapped), and the program kept working"
      stop_app
      close_host
      return
    fi
  fi
  close_host
  if ! ends_within 5; then
    fail "$what" "still running after 5 s"
    return
  fi
  line=$(head -c 300 "$WORKDIR/app.err")
  if ((exit_status != 1)); then
    fail "$what with status 1" "status $exit_status; stderr: $line"
  elif ! one_line "$WORKDIR/app.err" || [[ $line != *"$host"* ]]; then
    fail "$what, saying so in one line naming the window" "said: $line"
  else
    pass "$what with status 1, saying so in one line naming the window ($elapsed_ms ms)"
  fi
}

# One X server may drive monitors as screens of their own, and a screensaver daemon hands its
# module a window on any of them, or is started on one, with DISPLAY naming it.
check_second_screen() {
  local second=$DISPLAY.1
  DISPLAY=$second start_app --root
  if DISPLAY=$second wait_until 60 shows_sky root "$WORKDIR/second-root.png" 800; then
    check_picture "$WORKDIR/second-root.png" 800 600 "with --root on the display's second screen, its root window's"
  else
    fail "--root on the display's second screen draws there" \
      "no sky after 60 s; stderr: $(head -c 300 "$WORKDIR/app.err")"
  fi
  sigterm_ends_it "drawing on the second screen's root window"

  if ! DISPLAY=$second open_host 400x300; then
    fail "a window to lend opens on the second screen" "$(head -c 300 "$WORKDIR/host.err")"
    return
  fi
  # Started on the first screen, as a daemon on one screen may lend a window on another; import
  # finds a window only on the screen it is started on.
  start_app --window-id "$host"
  if DISPLAY=$second wait_until 60 painted "$host" "$WORKDIR/second-lent.png"; then
    check_picture "$WORKDIR/second-lent.png" 400 300 "with --window-id of a window on the second screen, that window's"
  else
    fail "--window-id draws in a window on the second screen" \
      "still black after 60 s; stderr: $(head -c 300 "$WORKDIR/app.err")"
  fi
  sigterm_ends_it "drawing in a window on the second screen"
  close_host
}

# expect_refused STATUS PATTERN WHAT: the last run ended with STATUS and one line of stderr
# holding PATTERN.
expect_refused() {
  local line
  line=$(head -c 300 "$WORKDIR/app.err")
  if ((exit_status != $1)); then
    fail "$3" "status $exit_status; stderr: $line"
  elif ! one_line "$WORKDIR/app.err" || [[ $line != *"$2"* ]]; then
    fail "$3" "said: $line"
  else
    pass "$3"
  fi
}

# refused STATUS PATTERN WHAT ARGUMENTS...: runs the program, which must end at once.
refused() {
  local status=$1 pattern=$2 what=$3
  shift 3
  start_app "$@"
  if ends_within 20; then
    expect_refused "$status" "$pattern" "$what"
  else
    fail "$what" "still running after 20 s"
  fi
}

check_bad_ids() {
  refused 1 "no such window" "a window id that names no window fails with status 1, in one line" \
    --window-id 0x1ffffff0
  refused 2 --window-id "a window id that is no number is refused with status 2, in one line" --window-id zz
  XSCREENSAVER_WINDOW=zz refused 2 XSCREENSAVER_WINDOW \
    "an XSCREENSAVER_WINDOW that is no window id is refused with status 2, in one line"

  # X11 ids have 29 bits; one with a bit beyond 32 set would reach the server as another window.
  if open_host 100x100; then
    refused 1 "no such window" "a window id beyond 32 bits fails with status 1, in one line" \
      --window-id "$((host + (1 << 32)))"
    expect_that "and the window its low bits name is left alone" "something was drawn in it" \
      test "$(screenshot "$host" "$WORKDIR/aliased.png" && convert "$WORKDIR/aliased.png" -format '%[max]' info:)" = 0
    close_host
  fi
}

main() {
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER XSCREENSAVER_WINDOW
  start_display_with_second_screen 800x600
  check_window_id
  check_screensaver_window
  check_settings_preview
  check_root
  check_window_goes
  check_window_goes unmapped
  check_second_screen
  check_bad_ids
  finish
}

main
