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
PIPE_READER=$(realpath "$(dirname "${BASH_SOURCE[0]}")/windows/pipe_reader.c")
readonly PIPE_READER

# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source-path=SCRIPTDIR source=wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"

require_tools Xvfb wine wineserver xdotool xwininfo jq compare unzip file

readonly VERSION=1.0.0.0
# One offscreen run, done by every build: the same seed and fixed tick give the same scene.
readonly TWIN_RUN=(--offscreen --seed 5 --tick-ms 10)
# As --stats begins its renderer line.
declare -rA RENDERER_NAMES=([direct3d11]="Direct3D 11" [opengl]=OpenGL)
# The system DLLs a program may import; anything else would have to ship beside it.
readonly SYSTEM_DLLS="advapi32 comctl32 comdlg32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 opengl32 setupapi shell32 user32
  version winmm"

# Wine starts a program in seconds when the machine is idle, in tens of them when it is not.
readonly WINE_S=300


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

# start_console_less NAME SETTING ARG...: the 64-bit program started as Explorer starts it, with
# no console and nowhere for standard error to go, in an environment with SETTING (NAME=VALUE);
# Wine's trace of message boxes, in NAME.err, shows what a box says.
start_console_less() {
  local name=$1 setting=$2
  shift 2
  bounded "$WINE_S" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  start_program "$name" env "$setting" WINEDEBUG=trace+msgbox wine start /wait /unix "$BUILDS/x86_64/Sylvaro.exe" \
    "$@" </dev/null
}

# judge_box WHAT NAME STATUS WORDS: the run started as NAME says why it ends in a box captioned
# "Sylvaro" with words that begin with WORDS, and ends with STATUS once the box is closed.
judge_box() {
  local what="x86_64 started with no console: $1" name=$2 expected=$3 words=$4 shot=$WORKDIR/$2.png size
  if ! wait_until "$WINE_S" find_box; then
    fail "$what, in a box captioned \"Sylvaro\"" "none within $WINE_S s"
    stop_app
    return
  fi
  screenshot "$box" "$shot" || true
  # A message box, not a meadow: small.
  size=$(convert "$shot" -format '%w %h' info: 2>/dev/null) || true
  if [[ $size =~ ^([0-9]+)\ ([0-9]+)$ ]] && ((BASH_REMATCH[1] < 640 && BASH_REMATCH[2] < 400)); then
    pass "$what, in a box captioned \"Sylvaro\" ($size pixels)"
  else
    fail "$what, in a box captioned \"Sylvaro\"" "the window is \"$size\" pixels"
  fi
  bounded "$CALL_S" "$CLOSE_WINDOW" "$box" || true
  if ends_within 30; then
    expect_that "$what: once the box is closed, it ends with status $expected" "status $exit_status" \
      test "$exit_status" = "$expected"
  else
    fail "$what: once the box is closed, it ends" "still running after 30 s"
  fi
  # The trace doubles a backslash.
  expect_that "$what: the box says \"$words\"" "$(grep -m1 MSGBOX "$WORKDIR/$name.err")" \
    grep -qF -- "L\"${words//\\/\\\\}" "$WORKDIR/$name.err"
}

# check_box_for_line WHAT STATUS SETTING ARG...: run with ARG... in an environment with SETTING,
# the program says in its box the words of the line a console shows.
check_box_for_line() {
  local what=$1 expected=$2 setting=$3 words
  shift 3
  (export "${setting?}" && run_windows x86_64 box-console "$@")
  words=$(sed -n 's/\r$//; s/^Sylvaro: //p' "$WORKDIR/box-console.err")
  if [[ -z $words ]]; then
    fail "x86_64 started with no console: $what" "the console run said nothing: $(head -c 300 "$WORKDIR/box-console.out")"
    return
  fi
  start_console_less box "$setting" "$@"
  # The trace ends the words with a quote, or with dots after its first 200 characters or so.
  if ((${#words} <= 100)); then words+='"'; else words=${words:0:100}; fi
  judge_box "$what" box "$expected" "$words"
}

# An output whose folder goes while the window is open cannot be written once it is closed.
check_box_for_failed_write() {
  local folder=$WORKDIR/going shot
  # Started so, the program's folder is not this one: the name says where, on Wine's drive for /.
  shot="Z:${folder//\//\\}\\x.png"
  mkdir -p "$folder"
  start_console_less box-write SYLVARO_UNUSED=0 --screenshot "$shot"
  window=""
  if ! wait_until "$WINE_S" find_window --name '^Sylvaro$'; then
    fail "x86_64 started with no console: an output it cannot write" "no window within $WINE_S s"
    stop_app
    return
  fi
  # Closed before its first frame, it would have no picture to write, and say that instead.
  if ! wait_until 60 painted "$window" "$WORKDIR/box-write-window.png"; then
    fail "x86_64 started with no console: an output it cannot write" "the window still black after 60 s"
    stop_app
    return
  fi
  rm -r "$folder"
  bounded "$CALL_S" "$CLOSE_WINDOW" "$window" || true
  # The meadow's window goes first, so that the box is the window captioned "Sylvaro" left.
  wait_until 30 not_shown "$window" || true
  judge_box "an output it cannot write" box-write 1 "cannot write $shot: "
}

not_shown() { ! sylvaro_windows | grep -qx "$1"; }

check_boxes() {
  check_box_for_line "where nothing can draw" 1 MESA_GL_VERSION_OVERRIDE=3.0 --offscreen --frames 2
  check_box_for_line "a bad option" 2 SYLVARO_UNUSED=0 --frames many
  check_box_for_failed_write
}

# Windows has no root window: one line says so, once.
check_root() {
  run_windows x86_64 root --root --frames 1
  if ((status == 1)) && one_line "$WORKDIR/root.err" && (($(grep -o "root window" "$WORKDIR/root.err" | wc -l) == 1)); then
    pass "x86_64: --root ends with status 1 and one line that says why once"
  else
    fail "x86_64: --root ends with status 1 and one line that says why once" \
      "status $status: $(head -c 300 "$WORKDIR/root.err")"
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

# --- output names --------------------------------------------------------------

# run_in FOLDER NAME ARG...: the 64-bit program run in FOLDER as run_windows runs it, its
# arguments taken from a UTF-8 command line, as a terminal hands them over.
run_in() {
  local folder=$1 name=$2
  shift 2
  status=0
  (cd "$folder" && LC_ALL=C.UTF-8 bounded "$WINE_S" wine "$BUILDS/x86_64/Sylvaro.exe" "$@") \
    >"$WORKDIR/$name.out" 2>"$WORKDIR/$name.err" || status=$?
}

# listing FOLDER: what FOLDER holds, its names on one line.
listing() { find "$1" -mindepth 1 -printf '%P\n' | sort | tr '\n' ' '; }

# refused WHAT FOLDER NAME ARG...: the run is refused before anything is drawn (status 2, the
# parser's), in one line, and leaves FOLDER as it found it.
refused() {
  local what=$1 folder=$2 name=$3 before
  shift 3
  before=$(listing "$folder")
  run_in "$folder" "$name" "$@"
  if ((status == 2)) && one_line "$WORKDIR/$name.err" && [[ $(listing "$folder") == "$before" ]]; then
    pass "$what"
  else
    fail "$what" "status $status: $(head -c 300 "$WORKDIR/$name.err"); in the folder: $(listing "$folder")"
  fi
}

# Windows takes a name whatever its letter case, so two outputs that differ only in case are one
# file, even before either is there.
check_letter_case() {
  local folder=$WORKDIR/case
  mkdir -p "$folder"
  refused "x86_64: --screenshot out.png --dump-scene OUT.PNG in an empty folder is refused, nothing written" \
    "$folder" case --offscreen --frames 1 --screenshot out.png --dump-scene OUT.PNG
  expect "x86_64: the refusal names --dump-scene" grep -q -- "--dump-scene: 'OUT.PNG'" "$WORKDIR/case.err"
}

# Names beyond ASCII arrive, are written and are said as they were given.
check_names_beyond_ascii() {
  local folder=$WORKDIR/letters
  mkdir -p "$folder/dossié"
  run_in "$folder" letters --offscreen --seed 5 --frames 1 --screenshot mé.png --dump-scene 草原😀.json
  if ((status == 0)) && [[ $(file -b "$folder/mé.png") == PNG* ]] && jq -e .frames "$folder/草原😀.json" >/dev/null; then
    pass "x86_64: --screenshot mé.png --dump-scene 草原😀.json write those two names"
  else
    fail "x86_64: --screenshot mé.png --dump-scene 草原😀.json write those two names" \
      "status $status: $(head -c 300 "$WORKDIR/letters.err"); in the folder: $(listing "$folder")"
  fi
  run_in "$folder" letters-folder --offscreen --frames 1 --dump-scene 'dossié\scène.json'
  expect_that "x86_64: --dump-scene 'dossié\scène.json' writes into the folder dossié" \
    "status $status: $(head -c 300 "$WORKDIR/letters-folder.err")" test -s "$folder/dossié/scène.json"
  refused "x86_64: a folder not there, under dossié, is refused" "$folder" letters-missing --offscreen --frames 1 \
    --screenshot 'dossié\nulle-part\é.png'
  expect "x86_64: the refusal spells 'dossié\nulle-part\é.png' as given" \
    grep -qF "'dossié\nulle-part\é.png'" "$WORKDIR/letters-missing.err"
}

ended() { ! kill -0 "$1" 2>/dev/null; }

# lock_folder FOLDER: makes FOLDER one nobody may write in. Root writes in any folder its mode
# forbids, though not in one marked immutable, where the file system has the mark.
lock_folder() {
  if ((EUID == 0)); then chattr +i "$1" 2>/dev/null; else chmod 555 "$1"; fi
}

# Names that Windows keeps for devices or does not take are refused before the run, as is a
# folder nobody may write in; a device or a pipe named alone is written into.
check_bad_names() {
  local folder=$WORKDIR/names name n=0
  mkdir -p "$folder"
  for name in nul.json LPT1.txt Aux.png 'a?b.json' 'a*b.json' 'a|b.json' 'a<b.json' 'a"b.json' 'a:b.json' \
    $'a\tb.json'; do
    n=$((n + 1))
    refused "x86_64: --dump-scene ${name@Q} is refused before the run" "$folder" "name-$n" --offscreen --frames 1 \
      --dump-scene "$name"
  done
  run_in "$folder" nul --offscreen --frames 1 --screenshot NUL
  expect_that "x86_64: --screenshot NUL is written into the device, and no file is made" \
    "status $status: $(head -c 300 "$WORKDIR/nul.err"); in the folder: $(listing "$folder")" \
    test "$status" = 0 -a -z "$(listing "$folder")"
  # A device of the Unix underneath, as Wine names it: opened for the check before the run as
  # the write after it opens it.
  run_in "$folder" dev-null --offscreen --frames 1 --dump-scene /dev/null
  expect_that "x86_64: --dump-scene /dev/null is written into, or refused before the run (status $status)" \
    "$(head -c 300 "$WORKDIR/dev-null.err")" test "$status" = 0 -o "$status" = 2
  refused "x86_64: a pipe that is not there is refused before the run" "$folder" no-pipe --offscreen --frames 1 \
    --dump-scene '\\.\pipe\sylvaro-nobody'

  local what='x86_64: --dump-scene \\.\pipe\NAME is written into the pipe' reader
  if ! x86_64-w64-mingw32-gcc-posix -O2 -Wall -Wextra -Werror -o "$WORKDIR/pipe_reader.exe" "$PIPE_READER" \
    2>"$WORKDIR/pipe-build.err"; then
    fail "$what" "the reader does not build: $(head -c 300 "$WORKDIR/pipe-build.err")"
  else
    (cd "$WORKDIR" && exec wine pipe_reader.exe sylvaro-e2e piped.json) >"$WORKDIR/reader.out" \
      2>"$WORKDIR/reader.err" &
    reader=$!
    if ! wait_until "$WINE_S" line_written "$WORKDIR/reader.out"; then
      fail "$what" "the reader did not start: $(head -c 300 "$WORKDIR/reader.err")"
    else
      run_in "$folder" pipe --offscreen --frames 1 --dump-scene '\\.\pipe\sylvaro-e2e'
      wait_until 60 ended "$reader" || true
      expect_that "$what" "status $status: $(head -c 300 "$WORKDIR/pipe.err" "$WORKDIR/reader.err")" \
        jq -e .frames "$WORKDIR/piped.json" >/dev/null
    fi
    kill "$reader" 2>/dev/null || true
  fi

  local locked=$WORKDIR/locked
  mkdir -p "$locked"
  if lock_folder "$locked"; then
    refused "x86_64: an output in a folder nobody may write in is refused before the run" "$locked" locked \
      --offscreen --frames 1 --screenshot x.png
    chattr -i "$locked" 2>/dev/null || true
  else
    echo "# skip: no folder here can be made one that nobody may write in"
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

# At 144 DPI a logical unit is 1.5 pixels: a client area the user made 700 pixels wide, which no
# whole number of units gives, comes back from full screen as it was.
check_full_screen_round_trip() {
  local what="x86_64 at 144 DPI: a client area of 700x540 pixels comes back from full screen as it was" size
  bounded "$WINE_S" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  if ! wait_until 30 test -z "$(sylvaro_windows)"; then
    fail "$what" "the last run's window is still there"
    return
  fi
  start_program round-trip wine "$BUILDS/x86_64/Sylvaro.exe"
  window=""
  if ! wait_until "$WINE_S" find_window --name '^Sylvaro$'; then
    fail "$what" "no window within $WINE_S s"
    stop_app
    return
  fi
  xdotool windowsize "$window" 700 540 || true
  if ! wait_until 30 sized "$window" 700x540; then
    fail "$what" "resized by hand, it is $(window_size "$window")"
  else
    xdotool windowfocus --sync "$window" key F11 || true
    if ! wait_until 30 sized "$window" "$(window_size root)"; then
      fail "$what" "F11 left it $(window_size "$window")"
    else
      xdotool key F11 || true
      wait_until 30 sized "$window" 700x540 || true
      size=$(window_size "$window")
      expect_that "$what" "it is $size" test "$size" = 700x540
    fi
  fi
  bounded "$CALL_S" "$CLOSE_WINDOW" "$window" || true
  ends_within 30 || fail "x86_64 at 144 DPI: a close request ends the window's run" "still running after 30 s"
}

sized() { [[ $(window_size "$1") == "$2" ]]; }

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
  check_letter_case
  check_names_beyond_ascii
  check_bad_names
  check_frame_rate_limit
  local renderer
  for renderer in direct3d11 opengl; do
    check_twin_run x86_64 120 "$renderer"
    check_window 96 640 480 "$renderer"
    check_window 144 960 720 "$renderer"
  done
  check_full_screen_round_trip
  check_without_direct3d
  check_nothing_draws
  check_boxes
  check_root
  started=$(now_ms)
  check_i686_runs
  echo "# the i686 run took $(($(now_ms) - started)) ms"
  check_home_untouched
  finish
}

main
