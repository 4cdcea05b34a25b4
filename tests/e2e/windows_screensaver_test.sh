#!/usr/bin/env bash
# The Windows screensaver, Sylvaro.scr, run under Wine on a private Xvfb server the ways Windows
# runs a screensaver: /s full screen until someone moves, on one monitor and on two, /p inside
# the settings dialog's preview, /c and no argument for its own settings dialog, driven with keys
# and checked in the registry and in the next /s. /s and /p are run with Direct3D 11, then
# OpenGL. Then its installer, installed and removed with msiexec, into a folder of its own
# too, and replaced by later packages it builds (so wixl is needed).
#
#   windows_screensaver_test.sh CLOSE_WINDOW_BINARY WINDOWS_BUILD_DIR
#
# WINDOWS_BUILD_DIR holds x86_64/ as scripts/build-windows.sh leaves it, the .msi too; the screensaver's files
# are checked with the program's by windows_test.sh. The stand-in for the settings dialog,
# windows/preview_host.c, and the reader of the installer's messages, windows/msi_install.c, are
# built here with mingw-w64. Prints one "ok - ..." or "not ok - ..."
# line per check and exits 1 if any failed.
set -euo pipefail

if (($# != 2)); then
  echo "usage: $0 CLOSE_WINDOW_BINARY WINDOWS_BUILD_DIR" >&2
  exit 2
fi
CLOSE_WINDOW=$(realpath "$1")
SCR=$(realpath "$2")/x86_64/Sylvaro.scr
MSI=$(echo "$(realpath "$2")"/x86_64/Sylvaro-*-x86_64.msi)
HOST_SOURCE=$(realpath "$(dirname "${BASH_SOURCE[0]}")/windows/preview_host.c")
MSI_INSTALL_SOURCE=$(realpath "$(dirname "${BASH_SOURCE[0]}")/windows/msi_install.c")
BUILD_MSI=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../scripts/windows/build-msi.sh")
readonly CLOSE_WINDOW SCR MSI HOST_SOURCE MSI_INSTALL_SOURCE BUILD_MSI

# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source-path=SCRIPTDIR source=wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"

require_tools Xvfb Xephyr wine wineserver xdotool xwininfo import x86_64-w64-mingw32-gcc-posix wixl

host_pid=""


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

no_sylvaro_windows() { [[ -z $(sylvaro_windows) ]]; }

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

# What the screensaver once handed its copies in SYLVARO_MONITOR, a user's environment may still
# hold: /s pays it no heed, on one monitor or on several.
readonly STALE_SHARE="7 1"

check_stale_share() {
  SYLVARO_MONITOR=$STALE_SHARE full_screen_run stale-share || {
    stop_app
    return
  }
  pass "/s covers the screen with SYLVARO_MONITOR='$STALE_SHARE' in the environment"
  xdotool key space
  ends_with_status "/s with SYLVARO_MONITOR='$STALE_SHARE' ends on a key press" 30 0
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

# --- the settings ------------------------------------------------------------

find_dialog() { find_window --name '^Sylvaro settings$'; }

# stored NAME: the REG_DWORD NAME of the user's settings, in decimal; nothing when there is none.
stored() {
  local value
  value=$(bounded "$CALL_S" wine reg query 'HKCU\Software\Sylvaro' /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v name="$1" '$1 == name && $2 == "REG_DWORD" {print $3}')
  [[ -z $value ]] || echo $((value))
}

# store NAME TYPE DATA: as an administrator, or another program, might leave it.
store() { bounded "$CALL_S" wine reg add 'HKCU\Software\Sylvaro' /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1; }

# check_dialog_opens NAME HOW ARG...: a small dialog captioned "Sylvaro settings" and no meadow;
# closing it HOW, "esc" or "close" (as its close button does), ends the screensaver with status
# 0 and stores nothing.
check_dialog_opens() {
  local name=$1 how=$2 what="${3:-no argument}"
  shift 2
  start_scr "$name" "$@"
  if ! wait_until "$START_S" find_dialog; then
    fail "$what: a dialog captioned \"Sylvaro settings\" appears" "none within $START_S s"
    stop_app
    return
  fi
  local size
  size=$(geometry)
  size=${size%%+*}
  if [[ $(sylvaro_windows | wc -l) == 0 ]] && ((${size%x*} < 640 && ${size#*x} < 480)); then
    pass "$what: a small dialog captioned \"Sylvaro settings\" appears ($size), and nothing else"
  else
    fail "$what: a small dialog captioned \"Sylvaro settings\" appears" "$(sylvaro_windows | wc -l) other windows, $size"
  fi
  # A meadow takes a while to be drawn: one that does not come in that while never will.
  if wait_until 10 meadow_on_screen; then
    fail "$what: no meadow is drawn" "$(meadow_pixels) grass pixels on the screen"
  else
    pass "$what: no meadow is drawn"
  fi
  if [[ $how == esc ]]; then xdotool key Escape; else bounded "$CALL_S" "$CLOSE_WINDOW" "$window" || true; fi
  ends_with_status "$what: closing it ($how) ends it" 30 0
  expect_that "$what: closing it ($how) stores nothing" "Blades is '$(stored Blades)'" test -z "$(stored Blades)"
}

# choose WHAT KEY...: opens the settings with /c, presses the keys as a user would, one after
# the other, and checks that the dialog then ends the screensaver with status 0.
choose() {
  local what=$1
  shift
  start_scr dialog /c
  if ! wait_until "$START_S" find_dialog; then
    fail "$what" "no dialog within $START_S s"
    stop_app
    return 1
  fi
  xdotool key --delay 200 "$@"
  ends_with_status "$what" 30 0
}

# check_stored BLADES LIMIT WHAT: the registry holds that choice.
check_stored() {
  local now
  now="$(stored Blades) $(stored MaxFramesPerSecond)"
  expect_that "$3: stored as Blades $1, MaxFramesPerSecond $2" "stored: '$now'" test "$now" = "$1 $2"
}

# middle_grass IMAGE: how many pixels of the middle half of rows of a screen-sized IMAGE are grass.
middle_grass() {
  local width height
  IFS=x read -r width height <<<"$(image_size "$1")"
  pixels "$1" "${width}x$((height / 2))+0+$((height / 3))" | against_background grass "$width" "$height" $((height / 3))
}

# A value of the wrong type is ignored even where its bytes would make a plausible number: four
# bytes of binary that read as 60 plants.
check_bad_stored_values() {
  store Blades REG_BINARY 3c000000
  store MaxFramesPerSecond REG_DWORD 7
  full_screen_run bad-values || {
    stop_app
    return
  }
  local width height
  IFS=x read -r width height <<<"$(screen_size)"
  check_picture "$WORKDIR/bad-values.png" "$width" "$height" "/s, with a binary Blades and a limit of 7 stored: the default meadow,"
  xdotool key space
  ends_with_status "/s, with values of the wrong type or out of range stored, ends on a key" 30 0
  bounded "$CALL_S" wine reg delete 'HKCU\Software\Sylvaro' /f >/dev/null 2>&1
}

# The first control has the keyboard: Home takes the plants to the fewest, Tab goes to the
# frame-rate list, Down to its next choice, Enter presses OK; End takes the plants to the most,
# Esc cancels; Alt+D presses Defaults.
check_dialog() {
  choose "/c: Home, Tab, Down, Enter ends the dialog" Home Tab Down Return && check_stored 60 60 "OK"
  choose "/c: End, Esc ends the dialog" End Escape && check_stored 60 60 "Cancel keeps what was stored, not the most plants"

  # The next run shows 60 plants where it would show 600: a tenth of the cards cover far less
  # of the screen's middle than the default meadow, which covers at least half of it (about
  # three quarters; 60 plants about a quarter).
  full_screen_run few || {
    stop_app
    return
  }
  local width height few
  IFS=x read -r width height <<<"$(screen_size)"
  few=$(middle_grass "$WORKDIR/few.png")
  expect_that "/s after OK draws the 60 plants chosen: $few grass pixels in the middle, under two fifths of it" \
    "the default meadow covers at least half" test $((few * 5)) -lt $((width * (height / 2) * 2))
  xdotool key space
  ends_with_status "/s with the stored settings ends on a key" 30 0

  choose "/c: Alt+D, Enter ends the dialog" alt+d Return && check_stored 600 0 "Defaults, then OK"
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

# --- every monitor -----------------------------------------------------------

# Xephyr on the run's Xvfb, its two screens joined by Xinerama and no RandR, shows Windows
# programs two monitors side by side, as Wine reads Xinerama where there is no RandR.
readonly MONITORS=("800x600+0+0" "640x480+800+0")

xephyr_display=""

start_two_monitors() {
  local display_file=$WORKDIR/xephyr-display
  Xephyr -displayfd 3 +xinerama -extension RANDR -screen 800x600 -screen 640x480 -nolisten tcp -noreset \
    3>"$display_file" 2>"$WORKDIR/xephyr.log" &
  wait_until 30 test -s "$display_file" || return 1
  xephyr_display=":$(head -n1 "$display_file")"
}

# monitors_painted IMAGE: a picture of the whole screen in IMAGE, with each monitor's part of it
# in IMAGE-N.png painted whole.
monitors_painted() {
  local n
  screenshot root "$1.png" || return 1
  for n in "${!MONITORS[@]}"; do
    convert "$1.png" -crop "${MONITORS[n]}" +repage "$1-$n.png" && painted_whole "$1-$n.png" || return 1
  done
}

# Wine reads the monitors once, as its first program opens the display: it is restarted on
# Xephyr's, and again on the run's own afterwards.
check_every_monitor() {
  if ! start_two_monitors; then
    fail "Xephyr shows two monitors" "$(head -c 300 "$WORKDIR/xephyr.log")"
    return
  fi
  bounded 60 wineserver -k || true
  local own_display=$DISPLAY shot=$WORKDIR/monitors n size
  DISPLAY=$xephyr_display
  xdotool mousemove 400 300
  SYLVARO_MONITOR=$STALE_SHARE start_scr monitors /s
  if wait_until "$START_S" monitors_painted "$shot"; then
    pass "/s draws on both monitors, ${MONITORS[*]}"
    for n in "${!MONITORS[@]}"; do
      size=${MONITORS[n]%%+*}
      check_picture "$shot-$n.png" "${size%x*}" "${size#*x}" "/s: monitor $n's ($size)"
    done
  else
    fail "/s draws on both monitors, ${MONITORS[*]}" "a monitor's corner stayed black within $START_S s"
  fi
  # Under Wine a key reaches only the window Wine counts as active, which none of the copies a
  # windowless process starts becomes; the pointer reaches the window under it.
  xdotool mousemove 440 300
  ends_with_status "/s on two monitors ends, all of it, on a pointer move over one" 30 0
  if wait_until 10 no_sylvaro_windows; then
    pass "/s on two monitors leaves no window of its own behind"
  else
    fail "/s on two monitors leaves no window of its own behind" "$(sylvaro_windows | wc -l) left"
  fi
  bounded 60 wineserver -k || true
  DISPLAY=$own_display
}

# --- the installer -----------------------------------------------------------

# installed_paths [FOLDER]: what the package puts in place, one a line, as paths in the Wine
# prefix; the program in FOLDER, C:\Program Files\Sylvaro by default. Wine puts a shortcut for
# all users in the user's own Start menu.
installed_paths() {
  local c=$WINEPREFIX/drive_c menu="Microsoft/Windows/Start Menu/Programs/Sylvaro.lnk" shortcut
  shortcut=$c/ProgramData/$menu
  [[ -e $shortcut ]] || shortcut=$c/users/$(id -un)/AppData/Roaming/$menu
  printf '%s\n' "${1:-$c/Program Files/Sylvaro}/Sylvaro.exe" "$c/windows/system32/Sylvaro.scr" "$shortcut"
}

# uninstall_entries: the package's entries among the installed programs, in the registry's
# 64-bit view whatever reg.exe Wine runs, each on a line as "VALUE TYPE DATA" lines of its own.
uninstall_entries() {
  bounded 60 wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s /reg:64 2>/dev/null |
    tr -d '\r' | awk '/^HKEY/ {if (entry ~ /DisplayName REG_SZ Sylvaro;/) print entry; entry = ""; next}
      NF >= 3 {$1 = $1; entry = entry $0 ";"} END {if (entry ~ /DisplayName REG_SZ Sylvaro;/) print entry}'
}

# listed_versions: the version of each Sylvaro among the installed programs, on one line.
listed_versions() { uninstall_entries | grep -o 'DisplayVersion REG_SZ [0-9.]*' | awk '{print $3}' | xargs; }

# msiexec ARG...: msiexec without a user interface; sets $status.
msiexec() {
  status=0
  bounded 300 wine msiexec "$@" /qn >/dev/null 2>&1 || status=$?
}

# left_behind [FOLDER]: what is left of the package after its removal, paths in the prefix on a line.
left_behind() {
  local path left=() folder=${1:-$WINEPREFIX/drive_c/Program Files/Sylvaro}
  while read -r path; do [[ ! -e $path ]] || left+=("${path#"$WINEPREFIX/"}"); done < <(installed_paths "$folder")
  [[ ! -e $folder ]] || left+=("${folder#"$WINEPREFIX/"}")
  echo "${left[*]}"
}

check_installer() {
  local path missing=() status
  msiexec /i "$MSI"
  expect_that "msiexec /i installs the package quietly (status $status)" "expected status 0" test "$status" = 0
  while read -r path; do [[ -f $path ]] || missing+=("${path#"$WINEPREFIX/"}"); done < <(installed_paths)
  expect_that "the package installs Sylvaro.exe under Program Files, Sylvaro.scr in system32 and a Start menu entry" \
    "missing: ${missing[*]}" test ${#missing[@]} = 0
  expect "the screensaver installed is the one built" cmp -s "$SCR" "$WINEPREFIX/drive_c/windows/system32/Sylvaro.scr"

  # The list of installed programs shows the icon registered with the product, and the size
  # and comment its entry holds.
  local entry value missing=()
  entry=$(uninstall_entries)
  for value in 'DisplayName REG_SZ Sylvaro;' 'Publisher REG_SZ Sylvaro;' 'Size REG_SZ [1-9][0-9]*;' \
    'Comments REG_SZ A meadow'; do
    grep -q "$value" <<<"$entry" || missing+=("$value")
  done
  bounded 60 wine reg query 'HKLM\Software\Classes\Installer\Products' /s /reg:64 2>/dev/null | tr -d '\r' |
    grep -q 'ProductIcon .*Sylvaro\.ico' || missing+=("the product's icon")
  expect_that "the package is listed among the installed programs with its size, comment and icon" \
    "missing ${missing[*]}" test ${#missing[@]} = 0

  msiexec /x "$MSI"
  expect_that "msiexec /x removes the package quietly (status $status)" "expected status 0" test "$status" = 0
  expect_that "removing it leaves none of its files or folders" "left: $(left_behind)" test -z "$(left_behind)"
  expect "removing it takes it off the installed programs" test -z "$(uninstall_entries)"
}

find_setup() { find_window --name '^Sylvaro Setup$'; }

# shown DIALOG: the installer's log says it has shown DIALOG.
shown() { grep -q "Action start .*: $1\.$" "$WORKDIR/setup.log" 2>/dev/null; }

# Opened as Explorer opens it, the package offers to install, shows its progress and says how
# it ended: Enter takes each dialog's default button.
check_installer_dialogs() {
  start_program setup wine msiexec /i "$MSI" /l*v "$(winepath -w "$WORKDIR/setup.log")"
  if ! wait_until "$START_S" find_setup; then
    fail "msiexec /i offers to install in a dialog captioned \"Sylvaro Setup\"" "none within $START_S s"
    stop_app
    return
  fi
  screenshot "$window" "$WORKDIR/setup-offer.png" || true
  pass "msiexec /i offers to install in a dialog captioned \"Sylvaro Setup\""
  xdotool key Return
  if wait_until 120 shown ExitDlg && wait_until 30 find_setup && [[ -n $(uninstall_entries) ]]; then
    screenshot "$window" "$WORKDIR/setup-done.png" || true
    expect "Install installs it with its progress shown, and a dialog says it is done" shown ProgressDlg
  else
    fail "Install installs it, and a dialog says it is done" "listed: '$(listed_versions)'"
  fi
  xdotool key Return
  ends_with_status "Finish ends the installer" 60 0
  local status
  msiexec /x "$MSI"
}

# A folder chosen on the command line goes on removal as the default one does.
check_chosen_folder() {
  local folder=$WINEPREFIX/drive_c/Custom\ Dir/Sylvaro status
  msiexec /i "$MSI" 'INSTALLDIR=C:\Custom Dir\Sylvaro'
  expect_that "msiexec /i INSTALLDIR='C:\\Custom Dir\\Sylvaro' installs the program there (status $status)" \
    "no $folder/Sylvaro.exe" test -f "$folder/Sylvaro.exe"
  msiexec /x "$MSI"
  expect_that "removing it leaves none of its files, nor the folder chosen" "left: $(left_behind "$folder")" \
    test -z "$(left_behind "$folder")"
  rm -rf "$WINEPREFIX/drive_c/Custom Dir"
}

# refused WHAT MESSAGE PACKAGE: installing PACKAGE is refused, and a message box says MESSAGE.
refused() {
  local status=0 said
  said=$(cd "$WORKDIR" && bounded 300 wine msi_install.exe "$3" 2>/dev/null | tr -d '\r') || status=$?
  if ((status == 0)); then
    fail "$1 is refused" "it installed"
  else
    expect_that "$1 is refused, saying so: \"$said\"" "expected \"$2\"" grep -qF "$2" <<<"$said"
  fi
}

# One Sylvaro on a machine: the package of either architecture, of a version the same as the
# one installed or later, replaces it; an earlier one is refused. Later packages are built here
# from the project's own source, of the programs built.
check_upgrades() {
  local programs build=$BUILD_MSI
  programs=$(dirname "$SCR")
  if ! x86_64-w64-mingw32-gcc-posix -municode -O2 -Wall -Wextra -Werror -o "$WORKDIR/msi_install.exe" "$MSI_INSTALL_SOURCE" \
    -lmsi 2>"$WORKDIR/msi-install-build.err" ||
    ! "$build" i686 1.0.0.0 "$programs" "$WORKDIR/x86.msi" 2>"$WORKDIR/msi.err" ||
    ! "$build" x86_64 1.0.0.1 "$programs" "$WORKDIR/next.msi" 2>>"$WORKDIR/msi.err" ||
    ! "$build" x86_64 1.1.0.0 "$programs" "$WORKDIR/later.msi" 2>>"$WORKDIR/msi.err"; then
    fail "the later packages and the installer's reader build" "$(cat "$WORKDIR"/msi*.err | head -c 300)"
    return
  fi
  local status
  msiexec /i "$MSI"
  refused "the 32-bit package of the same version, on 64-bit Windows," "On 64-bit Windows, install the x86_64 package" \
    x86.msi
  expect_that "and one Sylvaro is listed" "listed: $(listed_versions)" test "$(listed_versions)" = 1.0.0.0
  msiexec /i "$WORKDIR/next.msi"
  expect_that "1.0.0.1 replaces 1.0.0.0 (status $status)" "listed: $(listed_versions)" test "$(listed_versions)" = 1.0.0.1
  msiexec /i "$WORKDIR/later.msi"
  expect_that "1.1.0.0 replaces 1.0.0.1 (status $status)" "listed: $(listed_versions)" test "$(listed_versions)" = 1.1.0.0
  refused "1.0.0.0 over 1.1.0.0" "A newer version of Sylvaro is already installed" "$(winepath -w "$MSI")"
  expect_that "and 1.1.0.0 stays" "listed: $(listed_versions)" test "$(listed_versions)" = 1.1.0.0
  msiexec /x "$WORKDIR/later.msi"
  expect_that "removing 1.1.0.0 leaves nothing of any Sylvaro" "left: $(left_behind), listed: $(listed_versions)" \
    test -z "$(left_behind)$(listed_versions)"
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

  check_dialog_opens none esc
  check_dialog_opens c esc /c
  check_dialog_opens c-owner close /C:123
  check_bad_stored_values
  check_dialog
  check_full_screen
  check_key_press
  check_stale_share
  check_bad_argument 2 /p 0
  check_bad_argument 2 /p nonsense
  check_bad_argument 2 /p
  check_preview
  # The preview has gone: its handle now names no window.
  if [[ -n $preview ]]; then check_bad_argument 1 /p "$preview"; fi

  check_installer
  check_installer_dialogs
  check_chosen_folder
  check_upgrades
  check_every_monitor

  # Windows hands a screensaver no option to pick its renderer: without d3d11.dll it draws
  # with OpenGL, as on a Windows whose driver offers no Direct3D 11.
  echo "# again, drawn with OpenGL: d3d11.dll disabled"
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;d3d11=d"
  check_full_screen
  check_preview
  check_home_untouched
  finish
}

main
