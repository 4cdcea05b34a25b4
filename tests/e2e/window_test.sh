#!/usr/bin/env bash
# End-to-end checks of the real Sylvaro window, on a private Xvfb server with
# no window manager: what a user sees and how the program ends.
#
#   window_test.sh SYLVARO_BINARY CLOSE_WINDOW_BINARY SILENT_DISPLAY_BINARY FORGE_XDND_BINARY POINTER_SHOWN_BINARY
#
# Prints one "ok - ..." or "not ok - ..." line per check and exits 1 if any
# failed, 77 if a tool it needs is missing.
set -euo pipefail

if (($# != 5)); then
  echo "usage: $0 SYLVARO_BINARY CLOSE_WINDOW_BINARY SILENT_DISPLAY_BINARY FORGE_XDND_BINARY POINTER_SHOWN_BINARY" >&2
  exit 2
fi
readonly APP=$1 CLOSE_WINDOW=$2 SILENT_DISPLAY=$3 FORGE_XDND=$4 POINTER_SHOWN=$5

# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_tools Xvfb xdotool xwininfo xprop import timeout

run_limit 540  # of the 600 s the test runner allows, less the longest bounded call
wm_pid=""

# --- the X server ------------------------------------------------------------

# Whatever the caller's desktop runs, SDL must pick this Xvfb, and the run
# without a display must find no Wayland compositor either (libwayland falls
# back to wayland-0 under XDG_RUNTIME_DIR when WAYLAND_DISPLAY is unset).
isolate_from_desktop() {
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  export XDG_RUNTIME_DIR=$WORKDIR/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# --- the program -------------------------------------------------------------

start_app() {
  start_program app "$APP" "$@"
  window=""
}

# wait_for_window: the program's visible top-level window, found by process
# rather than by caption so that a wrong caption is reported as such.
wait_for_window() { wait_until 30 find_window --pid "$app_pid"; }

# --- the picture -------------------------------------------------------------

# client_size, and the other queries of the window, print nothing once the
# window is gone: a program that died is reported by the checks that follow.
client_size() { window_size "$window"; }

is_painted() { painted "$window" "$1"; }

# --- the checks --------------------------------------------------------------

check_window_appears() {
  start_app
  if wait_for_window; then
    pass "the window appears"
  else
    fail "the window appears" "no visible window of pid $app_pid within 30 s"
    stop_app
    return 1
  fi
}

check_caption() {
  local name
  name=$(xdotool getwindowname "$window" 2>/dev/null) || true
  if [[ $name == "Sylvaro" ]]; then
    pass "the caption is \"Sylvaro\""
  else
    fail "the caption is \"Sylvaro\"" "got \"$name\""
  fi
}

# Desktops match a window to its launcher (sylvaro.desktop) by its class.
check_window_class() {
  local class
  class=$(xprop -id "$window" WM_CLASS 2>/dev/null) || true
  if [[ $class == 'WM_CLASS(STRING) = "sylvaro", "sylvaro"' ]]; then
    pass "the window class is \"sylvaro\""
  else
    fail "the window class is \"sylvaro\"" "got ${class:-nothing}"
  fi
}

# The window manager and the task switcher show the program's own icon, the desktop entry's.
check_window_icon() {
  local icon
  icon=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | head -n 2) || true
  if [[ $icon == *"Icon (128 x 128)"* ]]; then
    pass "the window has the program's 128x128 icon"
  else
    fail "the window has the program's 128x128 icon" "_NET_WM_ICON: ${icon:-none}"
  fi
}

check_client_size() {
  local size
  size=$(client_size) || true
  if [[ $size == "640x480" ]]; then
    pass "the client area is 640x480"
  else
    fail "the client area is 640x480" "got $size"
  fi
}

check_painted_picture() {
  local shot=$WORKDIR/first.png
  if ! wait_until 60 is_painted "$shot"; then
    fail "the window gets painted" "still black after 60 s"
    return
  fi
  check_picture "$shot" 640 480 "the window's"
}

# corner_fault IMAGE GEOMETRY NAME: says what is wrong with that corner of the
# picture, if anything. A strip the program failed to draw after a resize is
# cleared to one flat colour, black or not; the gradient changes from row to
# row and the meadow from pixel to pixel.
corner_fault() {
  local black colours
  black=$(pixels "$1" "$2" | count_black)
  colours=$(convert "$1" -crop "$2" +repage -format '%k' info:)
  if ((black > 0)); then
    echo "$black black pixels in the $3 corner"
  elif ((colours < 5)); then
    echo "the $3 corner is flat $(convert "$1" -crop "$2" +repage -format '%[pixel:p{0,0}]' info:)"
  fi
}

# resized_cleanly: the new size has reached the window and both right-hand
# corners, which lie outside the old 640x480 picture, are drawn.
resized_cleanly() {
  local shot=$WORKDIR/resized.png
  [[ $(client_size) == "800x600" ]] || return 1
  screenshot "$window" "$shot" && [[ $(image_size "$shot") == "800x600" ]] || return 1
  corner_faults=$(corner_fault "$shot" 40x40+760+0 top-right; corner_fault "$shot" 40x40+760+560 bottom-right)
  corner_faults=${corner_faults//$'\n'/; }
  corner_checked=yes
  [[ -z $corner_faults ]]
}

check_resize() {
  local what="resizing to 800x600 repaints the whole client area" size
  corner_checked=""
  corner_faults=""
  xdotool windowsize "$window" 800 600 || true
  if wait_until 30 resized_cleanly; then
    pass "$what"
  else
    size=$(client_size) || true
    if [[ $size != "800x600" ]]; then
      fail "$what" "client area is ${size:-gone}"
    elif [[ -z $corner_checked ]]; then
      fail "$what" "no 800x600 screenshot of it"
    else
      fail "$what" "$corner_faults"
    fi
    [[ -n $corner_checked ]] || return 0
  fi
  # A picture still drawn for the old size leaves its strip along the top.
  check_top_row_sky "$WORKDIR/resized.png" 800 "after resizing the window's"
}

has_size() { [[ $(client_size) == "$1" ]]; }

# A storm of sizes no one would choose, then unmapping and mapping again as a window manager
# does to minimise and restore: the program keeps running, reports no OpenGL error, and draws
# the whole view once it is back to a sensible size.
check_resize_storm() {
  local size
  for size in 1x1 1x4000 4000x1 3000x3000 0x0 7x3 800x600; do
    xdotool windowsize "$window" "${size%x*}" "${size#*x}" 2>/dev/null || true
    wait_until 3 has_size "$size" || true
    sleep 0.2
  done
  if xdotool windowunmap "$window"; then
    wait_until 10 is_unmapped "$window" || true
    xdotool windowmap "$window" || true
  fi
  if ! is_running; then
    fail "a storm of resizes leaves the program running" "it ended; stderr: $(head -c 300 "$WORKDIR/app.err")"
    return 1
  fi
  pass "a storm of resizes leaves the program running"
  if grep -q "OpenGL error" "$WORKDIR/app.err"; then
    fail "a storm of resizes raises no OpenGL error" "$(grep -m1 "OpenGL error" "$WORKDIR/app.err")"
  else
    pass "a storm of resizes raises no OpenGL error"
  fi
  corner_checked=""
  corner_faults=""
  if wait_until 30 resized_cleanly; then
    pass "after the storm the whole 800x600 view is drawn"
  else
    fail "after the storm the whole 800x600 view is drawn" "${corner_faults:-client area $(client_size)}"
  fi
}

# Wider than OpenGL draws (16384 pixels with Mesa): the program draws as large as it can, scales
# that up, and says so on one line of stderr when it first does, which is when it would have
# failed before.
check_wider_than_opengl_draws() {
  local said
  xdotool windowsize "$window" 20000 100 2>/dev/null || true
  wait_until 30 grep -q 20000x100 "$WORKDIR/app.err" || true
  if ! is_running; then
    fail "a window wider than OpenGL draws leaves the program running" "it ended; stderr: $(head -c 300 "$WORKDIR/app.err")"
    return 1
  fi
  said=$(grep -c 20000x100 "$WORKDIR/app.err") || true
  if ((said <= 1)); then
    pass "a window wider than OpenGL draws leaves the program running, said at most once"
  else
    fail "a window wider than OpenGL draws is said at most once" "said $said times"
  fi
  xdotool windowsize "$window" 800 600 2>/dev/null || true
  wait_until 30 has_size 800x600 || true
}

# Larger than the X display takes in one picture (X11's largest window, 32767x32767, which a
# software OpenGL driver would hand the server in more requests than Xlib's nested calls can
# send): the program shows nothing meanwhile, says so on one line, and draws again once the
# window is smaller. It used to end in a crash within a frame or two.
check_larger_than_display_shows() {
  local what="a window larger than the display shows a picture in leaves the program running"
  xdotool windowsize "$window" 32767 32767 2>/dev/null || true
  wait_until 30 grep -q "too large: 32767x32767" "$WORKDIR/app.err" || true
  xdotool windowsize "$window" 800 600 2>/dev/null || true
  if ! wait_until 30 has_size 800x600 || ! two_new_frames "$window" "$WORKDIR/after-largest" || has_ended; then
    fail "$what" "$(has_ended && echo "it ended" || echo "it drew no two new frames after"); stderr: $(head -c 300 "$WORKDIR/app.err")"
    return 1
  fi
  pass "$what, and draws again once it is smaller"
  expect_that "and says so on one line" "$(grep -c "too large" "$WORKDIR/app.err") lines: $(head -c 300 "$WORKDIR/app.err")" \
    test "$(grep -c "too large: 32767x32767 pixels" "$WORKDIR/app.err")" = 1
}

# Other clients may send the window drag-and-drop messages no real drag sends. The program
# takes no drops and does not offer to; such a message does not end it, nor does the X error
# that answering one brings, which is reported once.
check_forged_drops() {
  local what="forged drag-and-drop messages leave the program running" aware message errors
  aware=$(xprop -id "$window" XdndAware 2>&1) || true
  if [[ $aware == *"not found"* ]]; then
    pass "the window does not offer to take drops"
  else
    fail "the window does not offer to take drops" "$aware"
  fi
  for message in XdndEnter XdndPosition XdndPosition; do
    bounded "$CALL_S" "$FORGE_XDND" "$message" "$window" || fail "$what" "could not send $message"
  done
  if ! two_new_frames "$window" "$WORKDIR/after-drops" || has_ended; then
    fail "$what" "$(has_ended && echo "it ended" || echo "it drew no two new frames"); stderr: $(head -c 300 "$WORKDIR/app.err")"
    return 1
  fi
  pass "$what"
  errors=$(grep -c "X error" "$WORKDIR/app.err" || true)
  if ((errors <= 1)); then
    pass "the X errors they bring are reported once"
  else
    fail "the X errors they bring are reported once" "$errors lines: $(head -c 300 "$WORKDIR/app.err")"
  fi
}

# expect_clean_exit HOW: the program has been asked to end; it must do so
# with status 0 within 2 s.
expect_clean_exit() {
  if ! ends_within 2; then
    fail "$1 ends the program" "still running after 2 s"
  elif ((exit_status != 0)); then
    fail "$1 ends the program with status 0" "status $exit_status; stderr: $(head -c 300 "$WORKDIR/app.err")"
  else
    pass "$1 ends the program with status 0 ($elapsed_ms ms)"
  fi
}

check_close_window() {
  if ! bounded "$CALL_S" "$CLOSE_WINDOW" "$window"; then
    fail "WM_DELETE_WINDOW ends the program" "close_window could not send it"
    stop_app
    return
  fi
  expect_clean_exit "WM_DELETE_WINDOW"
}

# Where no OpenGL driver loads, libGL says so in its own words; the program adds one line of its
# own, which says what is missing and what to install.
check_no_opengl_driver() {
  local err=$WORKDIR/no-driver.err status=0 ours name=${APP##*/}
  LIBGL_DRIVERS_PATH=/nonexistent timeout 30 "$APP" --frames 2 >/dev/null 2>"$err" || status=$?
  ours=$(grep -c "^$name:" "$err" || true)
  if ((status != 1)); then
    fail "with no OpenGL driver to load the program exits with status 1" "status $status"
  elif ((ours != 1)) || ! grep -q "^$name: .*OpenGL driver.*install libgl1-mesa-dri" "$err"; then
    fail "with no OpenGL driver to load it says on one line what is missing and what to install" \
      "$ours lines of its own: $(grep "^$name:" "$err" | head -c 400)"
  else
    pass "with no OpenGL driver to load it exits with status 1, saying on one line what is missing and what to install"
  fi
}

check_signal() {
  local shot=$WORKDIR/before-$1.png
  start_app
  # Only a program that is up and drawing has its signal handling in place.
  if ! wait_for_window || ! wait_until 60 is_painted "$shot"; then
    fail "SIG$1 ends the program" "its window never showed up painted"
    stop_app
    return
  fi
  kill "-$1" "$app_pid" || true
  expect_clean_exit "SIG$1"
}

# accepted_more_than N LOG: the silent server has taken more than N clients.
accepted_more_than() { (($(grep -c accepted "$2" || true) > $1)); }

# A display server that takes the connection and never answers, as a frozen one does: until
# the message loop runs, a quit request ends the program at once, as it ends any program.
# Once the server has gone, the program says which display it could not open.
check_frozen_display() {
  local log=$WORKDIR/silent.log signal what display clients silent_pid
  "$SILENT_DISPLAY" >"$log" 2>"$log.err" &
  silent_pid=$!
  if ! wait_until 30 line_written "$log"; then
    fail "a display server that never answers starts" "$(head -c 300 "$log.err")"
    return
  fi
  display=$(head -n1 "$log")
  for signal in INT TERM; do
    what="SIG$signal ends a program waiting on a display server that never answers"
    clients=$(grep -c accepted "$log" || true)
    DISPLAY=$display start_app
    if ! wait_until 30 accepted_more_than "$clients" "$log"; then
      fail "$what" "it never connected to $display; stderr: $(head -c 300 "$WORKDIR/app.err")"
      stop_app
      continue
    fi
    kill "-$signal" "$app_pid"
    if ! ends_within 2; then
      fail "$what" "still running after 2 s"
    elif ((exit_status != 128 + $(kill -l "$signal"))); then
      fail "$what, as the signal's own ending" "status $exit_status; stderr: $(head -c 300 "$WORKDIR/app.err")"
    else
      pass "$what ($elapsed_ms ms)"
    fi
  done
  kill "$silent_pid" 2>/dev/null || true
  wait "$silent_pid" 2>/dev/null || true
  silent_pid=""

  local err=$WORKDIR/gone.err status=0
  what="with DISPLAY=$display gone, the program says in one line that it cannot open $display"
  DISPLAY=$display timeout 10 "$APP" >/dev/null 2>"$err" || status=$?
  if ((status != 1)); then
    fail "$what" "status $status; stderr: $(head -c 300 "$err")"
  elif ! one_line "$err" || ! grep -qF "$display" "$err"; then
    fail "$what" "said: $(head -c 300 "$err")"
  else
    pass "$what"
  fi
}

check_without_display() {
  local err=$WORKDIR/no-display.err status=0
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$APP" >/dev/null 2>"$err" || status=$?
  if ((status == 124)); then
    fail "without a display the program exits" "still running after 10 s"
  elif ((status != 1)); then
    fail "without a display the program exits with status 1" "status $status"
  else
    pass "without a display the program exits with status 1"
  fi
  if one_line "$err"; then
    pass "without a display it says why on one line of stderr"
  else
    fail "without a display it says why on one line of stderr" "got $(wc -l <"$err") newline(s): $(head -c 300 "$err")"
  fi
}

# A display that is not there, with nothing set for Wayland: one line, the program's own.
check_display_not_there() {
  local err=$WORKDIR/display-not-there.err status=0
  env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR DISPLAY=:999 timeout 10 "$APP" >/dev/null 2>"$err" || status=$?
  if ((status == 1)) && one_line "$err" && grep -q "^${APP##*/}: cannot open X display ':999'" "$err"; then
    pass "with a display that is not there the program exits with status 1 and one line of its own"
  else
    fail "with a display that is not there the program exits with status 1 and one line of its own" \
      "status $status; stderr: $(head -c 300 "$err")"
  fi
}

# start_app_on_own_display FOLDER: starts a second X server, logging into FOLDER, and the
# program on it, and sets other_display and other_server; the script's own server stays the
# current one. Returns 1 when the server does not start.
other_display="" other_server=""
start_app_on_own_display() {
  local ours=$DISPLAY our_server=$xvfb_pid
  other_server=""
  mkdir -p "$1"
  if ! start_xvfb "$1"; then
    DISPLAY=$ours xvfb_pid=$our_server
    return 1
  fi
  other_display=$DISPLAY other_server=$xvfb_pid
  DISPLAY=$ours xvfb_pid=$our_server
  DISPLAY=$other_display start_app
  if ! wait_until 20 timeout 5 xwininfo -display "$other_display" -name Sylvaro >/dev/null 2>&1; then
    fail "the program's window shows on a second X server, $other_display" \
      "it did not; stderr: $(head -c 300 "$WORKDIR/app.err")"
  fi
}

# The display server goes away under a running window: status 1 and one line of the program's
# own, never Xlib's words.
check_display_goes() {
  local what="when the display goes away the program ends with status 1 and one line of its own"
  if ! start_app_on_own_display "$WORKDIR/doomed"; then
    fail "$what" "a second X server did not start"
    return
  fi
  kill -TERM "$other_server"
  wait "$other_server" 2>/dev/null || true
  if ! ends_within 5; then
    fail "$what" "still running 5 s after the server ended"
  elif ((exit_status != 1)) || ! one_line "$WORKDIR/app.err" ||
    ! grep -q "^Sylvaro: .*$other_display" "$WORKDIR/app.err"; then
    fail "$what" "status $exit_status; stderr: $(head -c 300 "$WORKDIR/app.err")"
  else
    pass "$what"
  fi
}

# The display server stops answering (kill -STOP, as a stuck or grabbed one does), and the
# program is asked to end: it ends within about a second all the same, saying why.
check_stopped_display() {
  local what="asked to end while its display server is stopped, it ends within 2 s with status 1 and one line"
  if ! start_app_on_own_display "$WORKDIR/stopped"; then
    fail "$what" "a second X server did not start"
    return
  fi
  kill -STOP "$other_server"
  # Once the program waits on the server, it has gone quiet.
  if ! wait_until 30 quiet_for 1; then
    fail "$what" "it never came to wait on the stopped server"
  fi
  kill -TERM "$app_pid"
  if ! ends_within 2; then
    fail "$what" "still running 2 s after SIGTERM"
  elif ((exit_status != 1)) || ! one_line "$WORKDIR/app.err"; then
    fail "$what" "status $exit_status; stderr: $(head -c 300 "$WORKDIR/app.err")"
  else
    pass "$what ($elapsed_ms ms)"
  fi
  kill -CONT "$other_server"
  kill -TERM "$other_server"
  wait "$other_server" 2>/dev/null || true
}

# X desktops state their scale in the Xft.dpi resource. At 192 DPI the client area of 640x480
# logical units is 1280x960 pixels and the scene is drawn at that size: the picture at 96 DPI,
# only finer.
check_scaled_desktop() {
  local run=(--seed 5 --tick-ms 10 --frames 40) plain=$WORKDIR/dpi-96.png scaled=$WORKDIR/dpi-192.png size
  start_app "${run[@]}" --screenshot "$plain"
  if ! ends_within 120 || ((exit_status != 0)); then
    fail "at 96 DPI a run of 40 frames ends with status 0" "${exit_status:+status $exit_status}${exit_status:-still running after 120 s}"
  fi
  echo "Xft.dpi: 192" | xrdb -merge
  start_app "${run[@]}" --screenshot "$scaled"
  if wait_for_window; then
    size=$(client_size) || true
    expect_that "at 192 DPI the client area is 1280x960 pixels" "got ${size:-no window}" test "$size" = 1280x960
  else
    fail "at 192 DPI the client area is 1280x960 pixels" "no window"
  fi
  if ! ends_within 120 || ((exit_status != 0)); then
    fail "at 192 DPI a run of 40 frames ends with status 0" "${exit_status:+status $exit_status}${exit_status:-still running after 120 s}"
  fi
  xrdb -remove
  [[ -f $plain && -f $scaled ]] || {
    fail "at 192 DPI the picture is the 96-DPI picture, finer" "a screenshot is missing"
    return
  }
  expect_that "at 192 DPI the scene is drawn at 1280x960" "got $(image_size "$scaled")" \
    test "$(image_size "$scaled")" = 1280x960
  local error
  convert "$plain" -resize 1280x960! "$WORKDIR/dpi-96-enlarged.png"
  error=$(compare -metric RMSE "$WORKDIR/dpi-96-enlarged.png" "$scaled" null: 2>&1 | sed 's/.*(\(.*\))/\1/') || true
  # Measured: 0.018 for the same scene, 0.13 for another seed.
  expect_that "at 192 DPI the picture is the 96-DPI picture, finer (RMSE $error)" "too far apart" \
    awk -v e="$error" 'BEGIN { exit !(e != "" && e < 0.06) }'
}

# --- keys, full screen and a hidden window, under a real window manager ------

# start_window_manager [OPENBOX_OPTION]...: returns once openbox manages new windows. The root
# window's mark of a window manager outlives the one that set it, and is set before the new one
# has taken the windows already there: a window mapped meanwhile was seen never managed, hidden
# for good. The command openbox runs once it has started is the sign.
start_window_manager() {
  local started=$WORKDIR/openbox-started
  rm -f "$started"
  openbox --sm-disable --startup "touch $started" "$@" >"$WORKDIR/openbox.log" 2>&1 &
  wm_pid=$!
  wait_until 30 test -f "$started"
}

stop_window_manager() {
  kill -TERM "$wm_pid" 2>/dev/null || true
  wait "$wm_pid" 2>/dev/null || true
  wm_pid=""
}

# pointer_is shown|hidden: as the X server draws the pointer where it is.
pointer_is() { [[ $(bounded "$CALL_S" "$POINTER_SHOWN") == "$1" ]]; }
# pointer_stays_shown: shown still after longer than full screen's rest.
pointer_stays_shown() {
  xdotool mousemove --window "$window" 100 100
  ! wait_until 2 pointer_is hidden
}

# press KEY...: typed into the program's window as a person types, through the keyboard.
press() {
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key "$@"
}

same_pictures() {
  screenshot "$window" "$WORKDIR/still-1.png" && sleep 0.5 && screenshot "$window" "$WORKDIR/still-2.png" &&
    [[ $(compare -metric AE "$WORKDIR/still-1.png" "$WORKDIR/still-2.png" null: 2>&1) == 0 ]]
}

moving() { screenshot "$window" "$WORKDIR/still-1.png" && ! same_pictures; }

# expect_size WHAT SIZE: the client area comes to SIZE.
expect_size() {
  if wait_until 30 has_size "$2"; then
    pass "$1"
  else
    fail "$1" "expected client area $2, seen $(client_size)"
  fi
}

# covers_screen_drawn FILE: a screenshot of the screen's size, with its corners drawn: the first
# frames after the switch may still be of the window's old size.
covers_screen_drawn() {
  screenshot "$window" "$1" && [[ $(image_size "$1") == "$screen" ]] &&
    [[ -z $(corner_fault "$1" 40x40+1240+0 top-right; corner_fault "$1" 40x40+1240+984 bottom-right) ]]
}

check_keys() {
  local screen=1280x1024 shot=$WORKDIR/keys.png full=$WORKDIR/full-screen.png
  if ! start_window_manager; then
    fail "openbox starts for the keys checks" "$(head -c 300 "$WORKDIR/openbox.log")"
    return
  fi
  start_app
  if ! wait_for_window || ! wait_until 60 is_painted "$shot"; then
    fail "under openbox the window shows up painted" "it did not"
    stop_app
    stop_window_manager
    return
  fi
  press F11
  expect_size "F11 makes the window cover the screen" "$screen"
  if wait_until 30 covers_screen_drawn "$full"; then
    check_picture "$full" 1280 1024 "full screen, the window's"
  else
    fail "full screen, the window's picture covers it" "picture $(image_size "$full" 2>/dev/null || echo none)"
  fi
  # A pointer at rest over the meadow in full screen hides; moved, it shows again.
  xdotool mousemove 600 500
  expect_that "full screen, the pointer at rest over the meadow hides" "it stayed" \
    wait_until 10 pointer_is hidden
  xdotool mousemove 640 520
  expect_that "and shows again as it moves" "it stayed hidden" wait_until 10 pointer_is shown
  press Escape
  expect_size "Esc leaves full screen" 640x480
  expect_that "in a window the pointer stays shown" "it hid" pointer_stays_shown
  press alt+Return
  expect_size "Alt+Enter enters full screen" "$screen"
  press alt+Return
  expect_size "Alt+Enter again leaves it" 640x480

  press space
  expect_that "Space pauses: the picture holds still" "it kept moving" wait_until 30 same_pictures
  press space
  expect_that "Space again resumes: the picture moves" "it stayed still" wait_until 30 moving

  # Hidden, it draws nothing and sleeps; shown again, it draws at once.
  xdotool windowminimize "$window" 2>/dev/null || xdotool windowunmap "$window"
  if wait_until 10 is_unmapped "$window" && wait_until 30 quiet_for 3; then
    pass "a hidden window does no work (CPU ticks in 3 s: $quiet_ticks)"
  else
    fail "a hidden window does no work" "$(is_unmapped "$window" || echo "not hidden, ")CPU ticks in 3 s: ${quiet_ticks:-none}"
  fi
  xdotool windowactivate "$window" 2>/dev/null || xdotool windowmap "$window"
  expect_that "shown again, the window is painted" "it was not" wait_until 30 is_painted "$shot"
  press ctrl+q
  expect_clean_exit "Ctrl+Q"

  start_app --fullscreen
  if wait_for_window && wait_until 30 has_size "$screen"; then
    pass "--fullscreen starts covering the screen"
  else
    fail "--fullscreen starts covering the screen" "client area $(client_size)"
  fi
  stop_app
  stop_window_manager
}

# The window asks for no place, so the window manager chooses one by its own policy: openbox,
# told to place new windows at the top left of the free space, puts it there, where SDL alone
# would have centred it on the 1280x1024 screen.
check_placement() {
  local hints x y
  cat >"$WORKDIR/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <placement><policy>Smart</policy><center>no</center></placement>
</openbox_config>
EOF
  if ! start_window_manager --config-file "$WORKDIR/rc.xml"; then
    fail "openbox starts for the placement check" "$(head -c 300 "$WORKDIR/openbox.log")"
    return
  fi
  start_app
  if wait_for_window; then
    hints=$(xprop -id "$window" WM_NORMAL_HINTS 2>&1) || true
    expect_that "the window asks for no place of its own" "${hints//$'\n'/ }" \
      test "${hints/specified location/}" = "$hints"
    read -r x y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')
    expect_that "the window manager places it by its own policy, at the top left" "it is at $x,$y" \
      test "$x" -lt 100 -a "$y" -lt 100
  else
    fail "under openbox the window appears" "no visible window of the program within 30 s; it is $(is_running &&
      echo running || echo gone); windows: $(xwininfo -root -tree 2>&1 | grep -c '^ *0x'); stderr: $(head -c 300 "$WORKDIR/app.err")"
  fi
  stop_app
  stop_window_manager
}

main() {
  isolate_from_desktop
  check_without_display
  check_display_not_there
  check_frozen_display
  start_display
  check_display_goes
  check_stopped_display

  if check_window_appears; then
    check_caption
    check_window_class
    check_window_icon
    check_client_size
    check_painted_picture
    check_resize
    check_resize_storm && check_wider_than_opengl_draws && check_larger_than_display_shows && check_forged_drops && check_close_window
  fi
  check_no_opengl_driver
  check_signal INT
  check_signal TERM
  check_scaled_desktop
  check_keys
  check_placement
  finish
}

main
