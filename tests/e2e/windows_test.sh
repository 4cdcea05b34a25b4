#!/usr/bin/env bash
# The Windows programs: checked as files, then run under Wine on a private Xvfb server and
# held against the Linux program doing the same run.
#
#   windows_test.sh LINUX_SYLVARO CLOSE_WINDOW_BINARY WINDOWS_BUILD_DIR
#
# The 64-bit program's runs are done once per renderer, Direct3D 11 and OpenGL 3.3, and --stats
# tells which drew. The screensaver's runs are windows_screensaver_test.sh's.
# WINDOWS_BUILD_DIR holds i686/ and x86_64/ as scripts/build-windows.sh leaves them. The
# 32-bit program runs under 32-bit Wine, which a machine runs natively where its kernel runs
# 32-bit x86 code, or else through qemu-i386; scripts/windows/install-wine.sh sets up either.
# Prints one "ok - ..." or "not ok - ..." line per check and exits 1 if any failed.
set -euo pipefail

if (($# != 3)); then
  echo "usage: $0 LINUX_SYLVARO CLOSE_WINDOW_BINARY WINDOWS_BUILD_DIR" >&2
  exit 2
fi
LINUX_APP=$(realpath "$1")
CLOSE_WINDOW=$(realpath "$2")
BUILDS=$(realpath "$3")
readonly LINUX_APP CLOSE_WINDOW BUILDS

# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_tools Xvfb wine wineserver xdotool xwininfo jq compare unzip file

readonly VERSION=1.0.0.0
# One offscreen run, done by every build: the same seed and fixed tick give the same scene.
readonly TWIN_RUN=(--offscreen --seed 5 --tick-ms 10)
# As --stats begins its renderer line.
declare -rA RENDERER_NAMES=([direct3d11]="Direct3D 11" [opengl]=OpenGL)
# The system DLLs a program may import; anything else would have to ship beside it.
readonly SYSTEM_DLLS="advapi32 comdlg32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 opengl32 setupapi shell32 user32
  version winmm"

# Wine starts a program in seconds when the machine is idle, in tens of them when it is not.
readonly WINE_S=300

export WINEPREFIX=$WORKDIR/wine WINEDEBUG=-all
# No prompts to fetch Wine's .NET and HTML engines, which nothing here uses.
export WINEDLLOVERRIDES="mscoree,mshtml="

# --- the files ---------------------------------------------------------------

# check_program ARCH FORMAT FILE DESCRIPTION: one program's headers and resources; leaves the
# resources as text in $resources.
resources=""
check_program() {
  local arch=$1 format=$2 name=$3 description=$4 exe=$BUILDS/$1/$3
  local objdump=$arch-w64-mingw32-objdump windres=$arch-w64-mingw32-windres
  if [[ ! -f $exe ]]; then
    fail "$arch: $name is built" "no $exe"
    return 1
  fi
  expect "$arch: $name is a $format GUI program" grep -q "^$format executable (GUI)" <(file -b "$exe")

  local dll foreign=()
  for dll in $("$objdump" -p "$exe" | awk '/DLL Name:/ {print tolower($3)}'); do
    [[ " ${SYSTEM_DLLS//$'\n'/ } " == *" ${dll%.dll} "* ]] || foreign+=("$dll")
  done
  if ((${#foreign[@]} == 0)); then
    pass "$arch: $name imports only system DLLs"
  else
    fail "$arch: $name imports only system DLLs" "also ${foreign[*]}"
  fi

  resources=$WORKDIR/$arch-$name.rc
  "$windres" --input-format=coff -i "$exe" -O rc -o "$resources"
  local value missing=()
  for value in '"FileVersion", "'$VERSION'"' '"ProductVersion", "'$VERSION'"' \
    '"FileDescription", "'"$description"'"' '"ProductName", "Sylvaro"' '"OriginalFilename", "'"$name"'"' \
    "FILEVERSION ${VERSION//./, }" "PRODUCTVERSION ${VERSION//./, }"; do
    grep -qF "$value" "$resources" || missing+=("$value")
  done
  if ((${#missing[@]} == 0)); then
    pass "$arch: $name has its version resource 1.0.0.0, \"$description\""
  else
    fail "$arch: $name has its version resource 1.0.0.0, \"$description\"" "missing ${missing[*]}"
  fi

  missing=()
  for value in PerMonitorV2 true/pm Microsoft.Windows.Common-Controls '6.0.0.0' asInvoker \
    35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
    1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
    sed -n '/RT_MANIFEST/,/^END/p' "$resources" | grep -qF "$value" || missing+=("$value")
  done
  if ((${#missing[@]} == 0)); then
    pass "$arch: $name has the manifest (per-monitor DPI, common controls 6, asInvoker, Windows 7 to 11)"
  else
    fail "$arch: $name has the manifest" "missing ${missing[*]}"
  fi
  expect "$arch: $name has its icon" grep -q "RT_GROUP_ICON" "$resources"
}

# check_files ARCH FORMAT: the program, the screensaver and the zip.
check_files() {
  local arch=$1 format=$2
  check_program "$arch" "$format" Sylvaro.exe Sylvaro || true
  if check_program "$arch" "$format" Sylvaro.scr "Sylvaro screensaver"; then
    # The screensaver settings list a screensaver by its string 1, or else by its file name.
    expect "$arch: Sylvaro.scr names itself \"Sylvaro\" to the screensaver settings" \
      grep -qx '  1, "Sylvaro"' "$resources"
  fi

  local zip=$BUILDS/$arch/Sylvaro-$VERSION-$arch.zip listing value missing=()
  listing=$(unzip -Z1 "$zip" 2>/dev/null) || true
  for value in Sylvaro.exe Sylvaro.scr README.txt licences/SDL2.txt licences/libepoxy.txt licences/libpng.txt \
    licences/zlib.txt licences/GLM.txt licences/nlohmann-json.txt licences/mingw-w64-runtime.txt \
    licences/gcc-runtime.txt; do
    grep -qx "Sylvaro-$VERSION-$arch/$value" <<<"$listing" || missing+=("$value")
  done
  if ((${#missing[@]} == 0)); then
    pass "$arch: the zip holds the program, the screensaver, a readme and the licences"
  else
    fail "$arch: the zip holds the program, the screensaver, a readme and the licences" "missing ${missing[*]}"
  fi
}

# --- the runs ----------------------------------------------------------------

# same_scene A B: the two dumps agree, numbers within what another C library's sine changes.
same_scene() {
  jq -e -n --slurpfile a "$1" --slurpfile b "$2" '
    def close($x; $y):
      if ($x | type) == "number" and ($y | type) == "number" then
        ($x - $y | fabs) <= 1e-6 * ([1, ($x | fabs)] | max)
      elif ($x | type) == "array" and ($y | type) == "array" then
        ($x | length) == ($y | length) and all(range(0; $x | length); close($x[.]; $y[.]))
      elif ($x | type) == "object" and ($y | type) == "object" then
        ($x | keys) == ($y | keys) and all($x | keys[]; close($x[.]; $y[.]))
      else $x == $y end;
    close($a[0]; $b[0])' >/dev/null
}

# differing_pixels A B: how many pixels differ by more than a rounding step.
differing_pixels() {
  compare -fuzz 2% -metric AE "$1" "$2" null: 2>&1 || true
}

# run_windows ARCH NAME ARG...: runs the program under Wine, output kept in $WORKDIR/NAME.*,
# status in $status.
status=0
run_windows() {
  local arch=$1 name=$2
  shift 2
  status=0
  (cd "$WORKDIR" && bounded "$WINE_S" wine "$BUILDS/$arch/Sylvaro.exe" "$@") \
    >"$WORKDIR/$name.out" 2>"$WORKDIR/$name.err" || status=$?
}

# check_twin_run ARCH FRAMES RENDERER: the offscreen run of the Linux program, drawn by RENDERER
# (direct3d11 or opengl), gives the same scene and, within a rounding step, the same picture.
check_twin_run() {
  local arch=$1 frames=$2 renderer=$3 linux=$WORKDIR/linux-$2 what name=$1-$3-twin
  if [[ ! -f $linux.json ]]; then
    bounded 120 "$LINUX_APP" "${TWIN_RUN[@]}" --frames "$frames" --dump-scene "$linux.json" --screenshot "$linux.png"
  fi
  run_windows "$arch" "$name" "${TWIN_RUN[@]}" --frames "$frames" --renderer "$renderer" --stats \
    --dump-scene "$name.json" --screenshot "$name.png"
  what="$arch, $renderer: an offscreen run of $frames frames under Wine"
  if ((status != 0)); then
    fail "$what" "status $status: $(head -c 300 "$WORKDIR/$name.err")"
    return
  fi
  pass "$what"
  expect "$arch, $renderer: --stats names ${RENDERER_NAMES[$renderer]} as what drew" \
    grep -q "^renderer ${RENDERER_NAMES[$renderer]} " "$WORKDIR/$name.out"
  expect "$arch, $renderer: the scene after $frames frames is the Linux program's" \
    same_scene "$linux.json" "$WORKDIR/$name.json"
  local differing
  differing=$(differing_pixels "$linux.png" "$WORKDIR/$name.png")
  what="$arch, $renderer: the picture after $frames frames is the Linux program's"
  # A few edge pixels may fall the other way where a corner moved by a rounding step, or where
  # another rasteriser rounds a sample the other way.
  if [[ $differing =~ ^[0-9]+$ ]] && ((differing <= 640 * 480 / 500)); then
    pass "$what ($differing pixels differ)"
  else
    fail "$what" "$differing pixels differ"
  fi
}

# Without d3d11.dll, Direct3D 11 asked for by hand fails with its reason, and OpenGL still draws:
# so the runs above know which renderer drew.
check_without_direct3d() {
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;d3d11=d" run_windows x86_64 no-d3d11 --offscreen --frames 2 --renderer direct3d11
  if ((status == 1)) && one_line "$WORKDIR/no-d3d11.err" && grep -q "d3d11.dll" "$WORKDIR/no-d3d11.err"; then
    pass "x86_64: without d3d11.dll, --renderer direct3d11 ends with status 1 and one line naming it"
  else
    fail "x86_64: without d3d11.dll, --renderer direct3d11 ends with status 1 and one line naming it" \
      "status $status: $(head -c 300 "$WORKDIR/no-d3d11.err")"
  fi
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;d3d11=d" run_windows x86_64 no-d3d11-auto --offscreen --frames 2 --stats
  if ((status == 0)) && grep -q "^renderer OpenGL " "$WORKDIR/no-d3d11-auto.out"; then
    pass "x86_64: without d3d11.dll, the program draws with OpenGL"
  else
    fail "x86_64: without d3d11.dll, the program draws with OpenGL" \
      "status $status: $(head -c 300 "$WORKDIR/no-d3d11-auto.err" "$WORKDIR/no-d3d11-auto.out")"
  fi
}

# Where Wine's OpenGL is below 3.3, neither renderer can draw (Direct3D 11 stands on it too).
readonly NOTHING_DRAWS="neither Direct3D 11 nor OpenGL 3.3"

check_nothing_draws() {
  MESA_GL_VERSION_OVERRIDE=3.0 run_windows x86_64 nothing --offscreen --frames 2
  if ((status == 1)) && one_line "$WORKDIR/nothing.err" && grep -qF "$NOTHING_DRAWS" "$WORKDIR/nothing.err"; then
    pass "x86_64: where nothing can draw, one line says so and the status is 1"
  else
    fail "x86_64: where nothing can draw, one line says so and the status is 1" \
      "status $status: $(head -c 300 "$WORKDIR/nothing.err")"
  fi
}

box=""
find_box() {
  box=$(sylvaro_windows | head -n1)
  [[ -n $box ]]
}

# Started as Explorer starts it, with no console and nowhere for standard error to go, the
# program that cannot draw says so in a box captioned "Sylvaro", and ends once it is closed.
check_nothing_draws_box() {
  local what="x86_64 started with no console: where nothing can draw, a box captioned \"Sylvaro\" says so"
  local shot=$WORKDIR/box.png size
  bounded "$WINE_S" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  MESA_GL_VERSION_OVERRIDE=3.0 start_program box wine start /wait /unix "$BUILDS/x86_64/Sylvaro.exe" --offscreen \
    --frames 2 </dev/null
  if ! wait_until "$WINE_S" find_box; then
    fail "$what" "none within $WINE_S s"
    stop_app
    return
  fi
  screenshot "$box" "$shot" || true
  # A message box, not a meadow: small.
  size=$(convert "$shot" -format '%w %h' info: 2>/dev/null) || true
  if [[ $size =~ ^([0-9]+)\ ([0-9]+)$ ]] && ((BASH_REMATCH[1] < 640 && BASH_REMATCH[2] < 400)); then
    pass "$what ($size pixels)"
  else
    fail "$what" "the window is \"$size\" pixels"
  fi
  bounded "$CALL_S" "$CLOSE_WINDOW" "$box" || true
  if ends_within 30; then
    expect_that "x86_64 started with no console: once the box is closed, it ends with status 1" "status $exit_status" \
      test "$exit_status" = 1
  else
    fail "x86_64 started with no console: once the box is closed, it ends" "still running after 30 s"
  fi
}

check_bad_option() {
  run_windows x86_64 bad --frames many
  if ((status == 2)) && one_line "$WORKDIR/bad.err"; then
    pass "x86_64: a bad option gives one line and status 2"
  else
    fail "x86_64: a bad option gives one line and status 2" "status $status: $(head -c 300 "$WORKDIR/bad.err")"
  fi
}

# A frame-rate limit holds on Windows too: 61 small frames due 50 ms apart take some 3 s.
check_frame_rate_limit() {
  local fps what="x86_64: --max-fps 20 draws 20 frames a second within 5%"
  run_windows x86_64 limited --offscreen --size 160x120 --max-fps 20 --frames 61 --stats
  fps=$(sed -n 's/^frames 61  .*  fps \([0-9.]*\)\r\{0,1\}$/\1/p' "$WORKDIR/limited.out")
  if ((status == 0)) && [[ -n $fps ]] && awk -v fps="$fps" 'BEGIN { exit !(fps >= 19 && fps <= 21) }'; then
    pass "$what ($fps)"
  else
    fail "$what" "status $status: $(head -c 300 "$WORKDIR/limited.out" "$WORKDIR/limited.err")"
  fi
}

sylvaro_windows() { xdotool search --onlyvisible --name '^Sylvaro$' 2>/dev/null || true; }

# check_window DPI WIDTH HEIGHT RENDERER: with the desktop at DPI, the window of 640x480 logical
# units is WIDTH x HEIGHT pixels, drawn whole by RENDERER, and a close request ends it with status 0.
check_window() {
  local dpi=$1 width=$2 height=$3 renderer=$4 shot=$WORKDIR/window-$1-$4.png size
  local prefix="x86_64 at $dpi DPI, $renderer"
  bounded "$WINE_S" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  # The last run's window must not be taken for this one's.
  if ! wait_until 30 test -z "$(sylvaro_windows)"; then
    fail "$prefix: the last run's window has gone" "windows $(sylvaro_windows | tr '\n' ' ')"
    return
  fi
  start_program "window-$dpi-$renderer" wine "$BUILDS/x86_64/Sylvaro.exe" --renderer "$renderer"
  window=""
  if ! wait_until "$WINE_S" find_window --name '^Sylvaro$'; then
    fail "$prefix: a window captioned \"Sylvaro\" appears" "none within $WINE_S s"
    stop_app
    return
  fi
  pass "$prefix: a window captioned \"Sylvaro\" appears"
  size=$(window_size "$window")
  expect_that "$prefix: the client area is ${width}x$height pixels" "it is ${size:-gone}" \
    test "$size" = "${width}x$height"
  if wait_until 60 painted "$window" "$shot"; then
    check_picture "$shot" "$width" "$height" "$prefix: the window's"
  else
    fail "$prefix: the window gets painted" "still black after 60 s"
  fi
  bounded "$CALL_S" "$CLOSE_WINDOW" "$window" || true
  if ends_within 30; then
    expect_that "$prefix: a close request ends it with status 0" "status $exit_status" test "$exit_status" = 0
  else
    fail "$prefix: a close request ends it" "still running after 30 s"
  fi
}

# Wine's 32-bit loader, run as a program, answers at once where 32-bit x86 code runs: natively
# where the kernel runs it, or through the qemu-i386 registered with binfmt_misc, which then
# takes such programs before the kernel's own loader does.
readonly WINE32=/usr/lib/wine/wine
check_i686_runs() {
  local how=natively
  [[ $(head -n1 /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null) != enabled ]] || how="through qemu-i386"
  if [[ ! -x $WINE32 ]]; then
    fail "i686: 32-bit Wine is installed" "no $WINE32 (scripts/windows/install-wine.sh)"
  elif ! bounded "$WINE_S" "$WINE32" --version >"$WORKDIR/wine32.out" 2>&1; then
    fail "i686: 32-bit Wine runs" "$WINE32 --version: $(head -c 200 "$WORKDIR/wine32.out"); 32-bit x86 code runs \
neither natively nor through qemu-i386 (scripts/windows/install-wine.sh registers it)"
  else
    pass "i686: 32-bit Wine runs, $how"
    check_twin_run i686 3 direct3d11
  fi
}

main() {
  check_files x86_64 "PE32+"
  check_files i686 PE32

  start_display
  local started
  started=$(now_ms)
  bounded "$WINE_S" wineboot -i >/dev/null 2>&1
  bounded "$WINE_S" wineserver -w
  echo "# Wine prefix made in $(($(now_ms) - started)) ms"

  check_bad_option
  check_frame_rate_limit
  local renderer
  for renderer in direct3d11 opengl; do
    check_twin_run x86_64 120 "$renderer"
    check_window 96 640 480 "$renderer"
    check_window 144 960 720 "$renderer"
  done
  check_without_direct3d
  check_nothing_draws
  check_nothing_draws_box
  started=$(now_ms)
  check_i686_runs
  echo "# the i686 run took $(($(now_ms) - started)) ms"
  finish
}

main
