#!/usr/bin/env bash
# End-to-end checks of Sylvaro's command line, run without any display: the
# offscreen picture, the scene dump, reproducibility, the answers to bad
# values, and how a long run ends on a signal.
#
#   cli_test.sh SYLVARO_BINARY
#
# Prints one "ok - ..." or "not ok - ..." line per check and exits 1 if any
# failed, 77 if a tool it needs is missing.
set -euo pipefail

if (($# != 1)); then
  echo "usage: $0 SYLVARO_BINARY" >&2
  exit 2
fi

# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_tools jq timeout cmp realpath strace

# Every run happens in a folder of its own, so the path must not be relative.
APP=$(realpath -- "$1")
readonly APP
APP_NAME=${APP##*/}
# As /proc/PID/comm shows it.
readonly APP_NAME=${APP_NAME:0:15}

# Far above what any run here needs; only there so that a hang fails.
readonly RUN_LIMIT=60
readonly UNDISPLACED='[[-1,-1,0],[1,-1,0],[-1,1,0],[1,1,0]]'

run_limit 520  # of the 600 s the test runner allows, less the longest run

# --- running the program -----------------------------------------------------

# sylvaro NAME ARGUMENTS...: runs the program without a display in the folder
# $WORKDIR/NAME, made if need be, and sets status; what it printed is kept
# beside that folder in NAME.out and NAME.err, so the folder shows only what
# the program wrote there.
status=""
run_as=()  # a command that runs the program as another user, where a caller sets it
sylvaro() {
  local name=$1
  shift
  mkdir -p "$WORKDIR/$name"
  status=0
  (cd "$WORKDIR/$name" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout "$RUN_LIMIT" "${run_as[@]}" "$APP" "$@") \
    >"$WORKDIR/$name.out" 2>"$WORKDIR/$name.err" || status=$?
}

# ran_ok WHAT NAME: one check that the last run exited with status 0.
ran_ok() {
  if ((status == 0)); then
    pass "$1 exits with status 0"
    return 0
  fi
  local why="status $status"
  ((status != 124)) || why="still running after $RUN_LIMIT s"
  fail "$1 exits with status 0" "$why; stderr: $(head -c 300 "$WORKDIR/$2.err")"
  return 1
}

differ() { ! cmp -s "$1" "$2"; }

# json FILE FILTER: FILTER yields true for FILE; the defs below are in scope. An empty FILE
# fails: jq 1.6 reads it as no input and reports success.
json() {
  [[ -s $1 ]] && jq -e "
    def near(\$x; \$tolerance): (. - \$x | fabs) <= \$tolerance;
    def whole_in(\$least; \$most): . == floor and . >= \$least and . <= \$most;
    def flowering: [.blades | to_entries[] | select(.value.material == \"TextureMaterialSource1\") | .key];
    ($2) == true" "$1" >/dev/null
}

# expect_json FILE WHAT FILTER: one check of the dump, with its headline
# fields shown when it fails.
expect_json() {
  if json "$1" "$3"; then
    pass "$2"
  else
    fail "$2" "$(jq -c '{frames, time, viewport, dummy, blades: (.blades | length)}' "$1" 2>&1 | head -c 300)"
  fi
}

# --- the checks --------------------------------------------------------------

# reference_run NAME SEED: the run the picture and the dump are checked on.
reference_run() {
  sylvaro "$1" --offscreen --seed "$2" --tick-ms 10 --frames 100 --screenshot s.png --dump-scene d.json
}

check_screenshot() {
  local shot=$1 size
  size=$(identify -format '%wx%h %z' "$shot" 2>&1) || true
  if [[ $size == "640x480 8" ]]; then
    pass "the screenshot is a 640x480 8-bit PNG"
  else
    fail "the screenshot is a 640x480 8-bit PNG" "identify says: $size"
    return
  fi
  check_picture "$shot" 640 480 "the screenshot's"
}

# The Dummy glides as z(t) = -7 + 14 (1 - cos(pi t / 10)) and turns as
# a(t) = -50 + 100 (t / 6)^2 degrees; the clock has ticked 99 times by the
# 100th frame, so t = 0.99 s and the angle, kept within 0...360, is a + 360.
check_reference_dump() {
  local dump=$1
  expect_json "$dump" "the dump counts 100 frames and 0.99 s" '.frames == 100 and (.time | near(0.99; 1e-6))'
  expect_json "$dump" "the dump's viewport is 640x480" '.viewport == {width: 640, height: 480}'
  expect_json "$dump" "the Dummy has glided to z(0.99)" \
    '.dummy.position[2] | near(-7 + 14 * (1 - (3.141592653589793 * 0.99 / 10 | cos)); 1e-4)'
  expect_json "$dump" "the Dummy has turned to a(0.99) + 360 degrees" \
    '.dummy.rotation[1] | near(-50 + 100 * (0.99 / 6) * (0.99 / 6) + 360; 1e-3)'
  expect_json "$dump" "the dump has 600 blades" '.blades | length == 600'
  expect_json "$dump" "blades 0, 30, ..., 570 flower and the others are grass" \
    'flowering == [range(0; 600; 30)] and all(.blades[]; .material == "TextureMaterialSource" or .material == "TextureMaterialSource1")'
  expect_json "$dump" "every blade stands on a whole spot of the 40x40 ground, turned a whole angle" \
    'all(.blades[]; (.position | (.[0] | whole_in(-20; 19)) and .[1] == 0 and (.[2] | whole_in(-20; 19)))
                    and (.rotation[1] | whole_in(0; 359)))'
  expect_json "$dump" "every blade is 5x5 with its phase in [0, 2 pi)" \
    'all(.blades[]; .size == [5, 5, 0] and .temps >= 0 and .temps < 2 * 3.141592653589793)'
  expect_json "$dump" "the wind has bent some blades" "any(.blades[]; .points != $UNDISPLACED)"
}

check_reference_run() {
  reference_run first 42
  ran_ok "an offscreen run with no display" first || return 0
  check_screenshot "$WORKDIR/first/s.png"
  check_reference_dump "$WORKDIR/first/d.json"
}

check_reproducible() {
  local what="the same command twice gives the same bytes"
  reference_run again 42
  if ((status != 0)); then
    fail "$what" "the second run exited with status $status"
  elif cmp -s "$WORKDIR/first/s.png" "$WORKDIR/again/s.png" && cmp -s "$WORKDIR/first/d.json" "$WORKDIR/again/d.json"; then
    pass "$what"
  else
    fail "$what" "$(cmp "$WORKDIR/first/s.png" "$WORKDIR/again/s.png"; cmp "$WORKDIR/first/d.json" "$WORKDIR/again/d.json")"
  fi

  reference_run other 43
  ran_ok "a run with another seed" other || return 0
  expect "another seed lays the blades out elsewhere" \
    test "$(jq -c '[.blades[].position]' "$WORKDIR/first/d.json")" != "$(jq -c '[.blades[].position]' "$WORKDIR/other/d.json")"
  expect "another seed draws another picture" differ "$WORKDIR/first/s.png" "$WORKDIR/other/s.png"
}

check_no_frames() {
  local dump=$WORKDIR/still/d.json
  sylvaro still --offscreen --frames 0 --dump-scene d.json
  ran_ok "--frames 0" still || return 0
  expect_json "$dump" "with no frames the clock is at 0" '.frames == 0 and .time == 0'
  expect_json "$dump" "with no frames the Dummy is at its start, z -7 turned 310 degrees" \
    '.dummy.position[2] == -7 and .dummy.rotation[1] == 310'
  expect_json "$dump" "with no frames no blade is bent" "all(.blades[]; .points == $UNDISPLACED)"
  expect_json "$dump" "phases start as whole thousandths in [0, 0.999]" \
    'all(.blades[]; .temps >= 0 and .temps <= 0.999 and (.temps * 1000 | near(round; 1e-3)))'
}

# The longest tick there is, a minute, twice: the whole motion has come round to its start.
check_longest_tick() {
  sylvaro longest --offscreen --tick-ms 60000 --frames 3 --dump-scene d.json
  ran_ok "--tick-ms 60000" longest || return 0
  expect_json "$WORKDIR/longest/d.json" "two ticks of a minute bring the clock to 120 s and the Dummy back to its start" \
    '.time == 120 and (.dummy.position[2] | near(-7; 1e-3)) and (.dummy.rotation[1] | near(310; 1e-3))'
}

# --blades, as the option was first spelt, is still taken.
check_blade_counts() {
  local option plants flowering
  while read -r option plants flowering; do
    sylvaro "plants-$plants" --offscreen --frames 1 "$option" "$plants" --dump-scene d.json
    ran_ok "$option $plants" "plants-$plants" || continue
    expect_json "$WORKDIR/plants-$plants/d.json" "$option $plants makes $plants blades, flowering at $flowering" \
      "(.blades | length) == $plants and flowering == $flowering"
  done <<'EOF'
--plants 31 [0,30]
--blades 1  [0]
--plants 0  []
EOF
}

check_size() {
  sylvaro small --offscreen --size 320x200 --frames 2 --screenshot s.png --dump-scene d.json
  ran_ok "--size 320x200" small || return 0
  expect "--size 320x200 gives a 320x200 screenshot" test "$(image_size "$WORKDIR/small/s.png")" = 320x200
  expect_json "$WORKDIR/small/d.json" "--size 320x200 gives a 320x200 viewport" '.viewport == {width: 320, height: 200}'
}

# png_size FILE: WIDTHxHEIGHT from the PNG header, for pictures wider than ImageMagick's
# default policy lets it open.
png_size() {
  local width height
  read -r width height < <(od -An -j16 -N8 -tu1 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  echo "${width}x$height"
}

# Far wider than any driver draws: the picture comes out as large as the driver allows, of the
# same shape, and the program says so once. The pixels are checked by the render tests.
check_beyond_largest_frame() {
  local size width height
  sylvaro huge --offscreen --size 100000x400 --frames 2 --screenshot s.png
  ran_ok "--size 100000x400, wider than OpenGL draws," huge || return 0
  expect "--size 100000x400 is said to be drawn smaller in one line" one_line "$WORKDIR/huge.err"
  size=$(png_size "$WORKDIR/huge/s.png")
  width=${size%x*}
  height=${size#*x}
  if ((width < 100000 && height > 0 && (width * 400 / 100000 - height) ** 2 <= 1)); then
    pass "--size 100000x400 gives a smaller screenshot of the same shape ($size)"
  else
    fail "--size 100000x400 gives a smaller screenshot of the same shape" "it is $size"
  fi
}

# --- output files ------------------------------------------------------------

# expect_png FILE WHAT: one check that FILE is a whole PNG picture.
expect_png() {
  if identify "$1" >/dev/null 2>&1; then pass "$2"; else fail "$2" "identify cannot read it"; fi
}

# entries FOLDER: what the folder holds, one name a line, sorted.
entries() { (cd "$1" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | sort); }

# expect_failure NAME WHAT PATTERN...: the last run failed at run time with status 1, in one
# line of stderr matching every PATTERN.
expect_failure() {
  local name=$1 what=$2 line pattern
  shift 2
  line=$(head -c 300 "$WORKDIR/$name.err")
  if ((status != 1)); then
    fail "$what" "status $status; stderr: $line"
    return
  elif ! one_line "$WORKDIR/$name.err"; then
    fail "$what" "got $(wc -l <"$WORKDIR/$name.err") newline(s): $line"
    return
  fi
  for pattern in "$@"; do
    if [[ $line != *"$pattern"* ]]; then
      fail "$what" "said: $line"
      return
    fi
  done
  pass "$what"
}

# Files that are not regular ones are written into, never replaced. Devices are reached
# through descriptors the shell opens, named in /proc: a faulty run renaming a file over that
# name fails there, where over /dev/null it would replace the machine's device.
check_special_files() {
  local dir=$WORKDIR/fifo reader
  mkdir -p "$dir"
  mkfifo "$dir/pipe.json"
  timeout "$RUN_LIMIT" cat "$dir/pipe.json" >"$WORKDIR/fifo-read.json" &
  reader=$!
  sylvaro fifo --offscreen --frames 0 --dump-scene pipe.json
  # A run that never opened the FIFO leaves its reader waiting.
  if ((status != 0)) || [[ ! -p $dir/pipe.json ]]; then kill "$reader" 2>/dev/null || true; fi
  wait "$reader" || true
  if ran_ok "--dump-scene into a FIFO" fifo; then
    expect "the FIFO is still a FIFO" test -p "$dir/pipe.json"
    expect_json "$WORKDIR/fifo-read.json" "the reader of the FIFO gets the whole dump" '.blades | length == 600'
  fi

  if (cd "$WORKDIR/fifo" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout "$RUN_LIMIT" \
    "$APP" --offscreen --frames 1 --screenshot /proc/self/fd/1) 2>"$WORKDIR/stdout.err" | identify - >/dev/null 2>&1; then
    pass "--screenshot into standard output, a pipe, gives the reader the picture"
  else
    fail "--screenshot into standard output, a pipe, gives the reader the picture" "$(head -c 300 "$WORKDIR/stdout.err")"
  fi

  sylvaro null --offscreen --frames 1 --screenshot /proc/self/fd/3 --dump-scene /proc/self/fd/4 3>/dev/null 4>/dev/null
  ran_ok "--screenshot and --dump-scene into /dev/null" null || true

  sylvaro full --offscreen --frames 1 --screenshot /proc/self/fd/3 3>/dev/full
  expect_failure full "a full device fails the run in one line naming the file and why" \
    /proc/self/fd/3 "No space left on device"
}

# Standard output appended to a file, as >>log hands it over, is written where the file ends:
# what the file held stays, and what the program prints comes in the order it was printed.
check_appended_standard_output() {
  local log=$WORKDIR/appended.log
  echo previous >"$log"
  status=0
  (cd "$WORKDIR" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout "$RUN_LIMIT" \
    "$APP" --offscreen --frames 1 --stats --dump-scene /dev/stdout) >>"$log" 2>"$WORKDIR/appended.err" || status=$?
  if ran_ok "--dump-scene /dev/stdout with standard output appended to a file" appended; then
    expect "the file appended to keeps what it held" test "$(head -n 1 "$log")" = previous
    expect "then comes the renderer line of --stats" grep -q '^renderer ' <(sed -n 2p "$log")
    expect "then its figures line" grep -qE '^frames 1  median' <(sed -n 3p "$log")
    tail -n +4 "$log" >"$WORKDIR/appended.json"
    expect_json "$WORKDIR/appended.json" "then the whole dump" '.blades | length == 600'
  fi

  echo previous >"$log"
  status=0
  (cd "$WORKDIR" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout "$RUN_LIMIT" \
    "$APP" --offscreen --frames 1 --screenshot /dev/stdout) >>"$log" 2>"$WORKDIR/appended.err" || status=$?
  if ran_ok "--screenshot /dev/stdout with standard output appended to a file" appended; then
    expect "the file appended to keeps what it held" test "$(head -n 1 "$log")" = previous
    tail -c +10 "$log" >"$WORKDIR/appended.png"
    expect_png "$WORKDIR/appended.png" "then comes the whole picture"
  fi
}

# The file is made under a name of its own beside the target and renamed over it, so the
# old file stays whole when writing fails, and nothing else beside it is touched.
check_replaced_files() {
  local dir=$WORKDIR/planted
  mkdir -p "$dir/d.json.part"
  echo precious >"$dir/victim"
  ln -s victim "$dir/s.png.part"
  sylvaro planted --offscreen --frames 1 --screenshot s.png --dump-scene d.json
  if ran_ok "a run beside a planted s.png.part link and d.json.part folder" planted; then
    expect "the file a planted link names is left alone" test "$(<"$dir/victim")" = precious
    expect "the planted link and folder are left alone" test -L "$dir/s.png.part" -a -d "$dir/d.json.part"
    expect_png "$dir/s.png" "beside planted names the screenshot is written"
    expect "and nothing else is left in the folder" \
      test "$(entries "$dir" | tr '\n' ' ')" = "d.json d.json.part s.png s.png.part victim "
  fi

  dir=$WORKDIR/modes
  mkdir -p "$dir"
  echo old >"$dir/s.png"
  chmod 600 "$dir/s.png"
  status=0
  (umask 027 && sylvaro modes --offscreen --frames 1 --screenshot s.png --dump-scene d.json && exit "$status") ||
    status=$?
  if ran_ok "a run replacing a file of mode 600" modes; then
    expect_png "$dir/s.png" "the file of mode 600 is replaced by the screenshot"
    expect "the replaced file keeps mode 600" test "$(stat -c %a "$dir/s.png")" = 600
    expect "a new file takes the umask's mode (027: 640)" test "$(stat -c %a "$dir/d.json")" = 640
  fi

  # A limit on file size (ulimit -f, in KiB) that the picture is bigger than.
  dir=$WORKDIR/limited
  mkdir -p "$dir"
  echo old >"$dir/s.png"
  status=0
  (ulimit -f 16 && sylvaro limited --offscreen --frames 1 --screenshot s.png && exit "$status") || status=$?
  expect_failure limited "a file larger than the size limit fails the run in one line naming the file and why" \
    s.png "File too large"
  expect "a write that failed leaves the old file whole and nothing else" \
    test "$(<"$dir/s.png") $(entries "$dir" | tr '\n' ' ')" = "old s.png "
}

# A signal that ends the program while its output is being written takes the hidden temporary
# file with it, whatever the signal: SIGPIPE, and those whose default ends a program though no
# one thinks of them, SIGVTALRM and a real-time one. strace sends each, which no write of the
# program's could raise there, as the program asks to write the temporary file or to put it on
# the disk, so the file is sure to be there.
check_signal_while_writing() {
  local call name number dir
  for call in write:PIPE write:VTALRM write:RTMIN+3 fsync:PIPE; do
    name=${call#*:}
    number=$(kill -l "$name")
    dir=$WORKDIR/signalled-${call/:/-}
    mkdir -p "$dir"
    status=0
    (cd "$dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout "$RUN_LIMIT" \
      strace -f -o /dev/null -e trace="${call%:*}" -e inject="${call%:*}:signal=$number:when=1" \
      "$APP" --offscreen --frames 0 --dump-scene d.json) 2>"$dir.err" || status=$?
    expect_that "SIG$name as the dump's ${call%:*} begins ends the run with status $((128 + number))" \
      "status $status; $(head -c 300 "$dir.err")" test "$status" = $((128 + number))
    expect_that "and leaves nothing in the folder, the hidden temporary file included" \
      "left $(entries "$dir" | tr '\n' ' ')" test -z "$(entries "$dir")"
  done
}

# Runs writing one file at once each write it whole, and the last to rename wins. Big dumps
# make the writes overlap.
check_concurrent_writers() {
  local blades pid pids=() codes="" dir=$WORKDIR/together
  mkdir -p "$dir"
  for blades in 20000 20001 20002; do
    (cd "$dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout "$RUN_LIMIT" \
      "$APP" --offscreen --frames 0 --plants "$blades" --dump-scene d.json) 2>>"$WORKDIR/together.err" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" && codes+="0 " || codes+="$? "
  done
  if [[ $codes != "0 0 0 " ]]; then
    fail "three runs writing one dump at once all succeed" "statuses $codes; $(head -c 300 "$WORKDIR/together.err")"
  else
    pass "three runs writing one dump at once all succeed"
  fi
  expect_json "$dir/d.json" "and the dump is one run's, whole" '.blades | length | IN(20000, 20001, 20002)'
  expect "and nothing else is left in the folder" test "$(entries "$dir")" = d.json
}

# Longer than any system allows a name to be.
LONG_NAME=$(printf 'n%.0s' {1..300}).json
readonly LONG_NAME

# OPTION ARGUMENTS...: the option the one line on stderr must name, and the
# command line. Every case runs in a folder holding an empty a_directory, a
# link a_loop to itself, a link a_dangling to x.png, which is not there, and a
# folder a_locked that no one may enter.
readonly BAD_VALUES="
--bogus       --bogus
--frames      --frames -1
--frames      --frames abc
--frames      --frames
--seed        --seed -5
--tick-ms     --tick-ms 0
--tick-ms     --tick-ms 60001 --frames 1
--size        --size 0x480
--size        --size 640
--size        --size 640x
--plants      --plants -1
--plants      --plants 1000001
--blades      --blades 1000001
--max-fps     --max-fps 0
--max-fps     --max-fps 1001
--screenshot  --screenshot DIR_THAT_DOES_NOT_EXIST/x.png
--dump-scene  --dump-scene a_directory
--dump-scene  --dump-scene $LONG_NAME
--screenshot  --screenshot a_loop/x.png
--dump-scene  --dump-scene a_locked/d.json
--offscreen   --offscreen=yes
--screenshot  --frames 0 --screenshot x.png
--dump-scene  --screenshot x.png --dump-scene ./x.png
--dump-scene  --screenshot x.png --dump-scene a_dangling
--screenshot  --screenshot nodir/../x.png
--window-id   --window-id zz
--window-id   --window-id 0
--root        --root --offscreen
"

# Root may enter any folder, so as root a_locked is tried as nobody, as long as
# nobody may run the program.
as_user=()
if ((EUID == 0)); then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  "${as_user[@]}" "$APP" --version >/dev/null 2>&1 || as_user=(false)
fi

check_bad_values() {
  local option arguments n=0 folder line left run_as
  while read -r option arguments; do
    [[ -n $option ]] || continue
    run_as=()
    if [[ $arguments == *a_locked* ]]; then
      run_as=("${as_user[@]}")
      if [[ ${run_as[*]} == false ]]; then
        echo "# skip '$arguments': root may enter a_locked, and nobody may not run $APP"
        continue
      fi
    fi
    n=$((n + 1))
    folder=$WORKDIR/bad-$n
    mkdir -p "$folder/a_directory" "$folder/a_locked"
    chmod 000 "$folder/a_locked"
    ln -s a_loop "$folder/a_loop"
    ln -s x.png "$folder/a_dangling"
    # shellcheck disable=SC2086 # the arguments are words on purpose
    sylvaro "bad-$n" $arguments
    line=$(head -c 300 "$folder.err")
    left=$(cd "$folder" && find . -mindepth 1 -path ./a_locked -prune -o ! -path ./a_directory ! -path ./a_loop ! -path ./a_dangling -print)
    if ((status != 2)); then
      fail "'$arguments' is refused with status 2" "status $status; stderr: $line"
    elif ! one_line "$folder.err"; then
      fail "'$arguments' is refused in one line on stderr" "got $(wc -l <"$folder.err") newline(s): $line"
    elif [[ $line != *"$option"* ]]; then
      fail "'$arguments' is refused naming $option" "said: $line"
    elif [[ -n $left ]]; then
      fail "'$arguments' is refused writing nothing" "left ${left//$'\n'/ }"
    else
      pass "'$arguments' is refused: status 2, one line naming $option, nothing written"
    fi
  done <<<"$BAD_VALUES"
}

check_help_and_version() {
  local option missing=()
  sylvaro help --help
  ran_ok "--help" help || return 0
  for option in --seed --frames --tick-ms --max-fps --offscreen --size --screenshot --dump-scene --plants --stats --renderer \
    --window-id --root --help --version; do
    grep -q -e "$option" "$WORKDIR/help.out" || missing+=("$option")
  done
  if ((${#missing[@]} == 0)); then
    pass "--help mentions every option"
  else
    fail "--help mentions every option" "missing ${missing[*]}"
  fi

  # Installed, the program is the command sylvaro; the usage names it as it was started.
  local first
  ln -s "$APP" "$WORKDIR/meadow"
  first=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout "$RUN_LIMIT" "$WORKDIR/meadow" --help | head -n1) || true
  if [[ $first == "Usage: meadow [OPTION]..." ]]; then
    pass "--help's usage line names the program as it was started"
  else
    fail "--help's usage line names the program as it was started" "started as meadow, it says \"$first\""
  fi

  sylvaro version --version
  ran_ok "--version" version || return 0
  if one_line "$WORKDIR/version.out" && [[ $(<"$WORKDIR/version.out") == "Sylvaro 1.0.0.0" ]]; then
    pass "--version prints \"Sylvaro 1.0.0.0\""
  else
    fail "--version prints \"Sylvaro 1.0.0.0\"" "got \"$(head -c 100 "$WORKDIR/version.out")\""
  fi
}

check_stats() {
  local pattern='^renderer OpenGL [0-9]\.[0-9].* on .+
frames 20  median ([0-9]+\.[0-9]+) ms  p95 ([0-9]+\.[0-9]+) ms  fps [0-9]+\.[0-9]$'
  local out
  sylvaro stats --stats --offscreen --tick-ms 10 --frames 20
  ran_ok "--stats" stats || return 0
  out=$(<"$WORKDIR/stats.out")
  if [[ $out =~ $pattern ]] && awk -v m="${BASH_REMATCH[1]}" -v p="${BASH_REMATCH[2]}" 'BEGIN { exit !(p >= m) }'; then
    pass "--stats names the OpenGL renderer, then prints frames 20 with a median below its p95"
  else
    fail "--stats names the OpenGL renderer, then prints frames 20 with a median below its p95" "printed \"${out:0:200}\""
  fi
}

# A frame-rate limit holds over a few seconds of real time: frames due 50 ms apart
# from the first, 61 of them in some 3 s, whatever the machine could draw (--stats
# counts the pace from the first frame shown, so the driver's start-up is left
# out). The frames are small so that a busy machine still draws each well within
# its time.
# Under the limit a fixed tick still steps the clock once per frame, so the run
# ends where an unlimited one does.
check_frame_rate_limit() {
  local fps
  sylvaro limited --offscreen --size 160x120 --max-fps 20 --frames 61 --stats
  ran_ok "--max-fps 20" limited || return 0
  fps=$(sed -n 's/^frames 61  .*  fps \([0-9.]*\)$/\1/p' "$WORKDIR/limited.out")
  if [[ -n $fps ]] && awk -v fps="$fps" 'BEGIN { exit !(fps >= 19 && fps <= 21) }'; then
    pass "--max-fps 20 draws 20 frames a second within 5% ($fps)"
  else
    fail "--max-fps 20 draws 20 frames a second within 5%" "printed \"$(head -c 200 "$WORKDIR/limited.out")\""
  fi

  sylvaro paced --offscreen --seed 9 --plants 60 --tick-ms 10 --frames 10 --max-fps 50 --dump-scene d.json
  ran_ok "--max-fps 50 with --tick-ms 10" paced || return 0
  sylvaro unpaced --offscreen --seed 9 --plants 60 --tick-ms 10 --frames 10 --dump-scene d.json
  ran_ok "--tick-ms 10" unpaced || return 0
  expect "with --tick-ms a limited run ends on the scene of an unlimited one" \
    cmp -s "$WORKDIR/paced/d.json" "$WORKDIR/unpaced/d.json"
}

# Output lost on its way to standard output fails the run like any other.
check_full_standard_output() {
  local arguments n=0
  for arguments in "--help" "--version" "--offscreen --frames 1 --stats"; do
    n=$((n + 1))
    status=0
    # shellcheck disable=SC2086 # the arguments are words on purpose
    (cd "$WORKDIR" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout "$RUN_LIMIT" "$APP" $arguments) \
      >/dev/full 2>"$WORKDIR/full-$n.err" || status=$?
    expect_failure "full-$n" "'$arguments >/dev/full' fails in one line saying why" \
      "standard output" "No space left on device"
  done
}

# Only once SDL has put its handler in place does a signal become a quit
# request rather than the default death; /proc tells when, without a guess.
# Until the exec the process is a copy of this shell, which catches signals
# of its own, hence the look at its name first.
catches() {
  local name mask
  read -r name 2>/dev/null <"/proc/$app_pid/comm" || return 1
  [[ $name == "$APP_NAME" ]] || return 1
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$app_pid/status" 2>/dev/null) || return 1
  [[ -n $mask ]] && (((16#$mask >> ($1 - 1)) & 1))
}

# frame_ms: the slowest frame of a short run on this machine as it is now (a loaded machine, a
# sanitizer's build draw slower). A run asked to end has twice its longest frame to answer, so
# the checks that end runs by signal give it as long; on a machine that draws in good time they
# ask for an answer within 2 s, as always.
frame_ms=""
measure_frames() {
  local figures
  figures=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout "$RUN_LIMIT" "$APP" --offscreen --tick-ms 10 --frames 5 --stats) || true
  frame_ms=$(awk '/^frames/ { printf "%d", $7 + 0.5 }' <<<"$figures")
  [[ -n $frame_ms ]] || frame_ms=$((RUN_LIMIT * 1000 / 5))
  echo "# the slowest of 5 frames took $frame_ms ms"
}
# answer_s: the seconds a run has to end once asked, here.
answer_s() {
  local ms=$((2 * frame_ms + 1000))
  ((ms > 2000)) || ms=2000
  echo $(((ms + 999) / 1000))
}

# signal_run SIGNAL NAME WHAT DELAY ARGUMENTS...: one check that SIGNAL, sent
# DELAY seconds after the program catches it (or once it has had time for a few frames, where
# that is longer), ends the run with status 0 within answer_s; the run happens as sylvaro NAME
# does it. Returns 1 when the check failed.
signal_run() {
  local name=$1 folder=$2 what=$3 delay=$4 number started elapsed code=0 fault="" answer
  shift 4
  answer=$(answer_s)
  ((delay * 1000 >= 3 * frame_ms)) || delay=$(((3 * frame_ms + 999) / 1000))
  mkdir -p "$WORKDIR/$folder"
  start_program "$folder" env -C "$WORKDIR/$folder" -u DISPLAY -u WAYLAND_DISPLAY "$APP" "$@"
  number=$(kill -l "$name")
  if ! wait_until 30 catches "$number"; then
    if has_ended; then
      wait "$app_pid" || code=$?
      fault="it ended first, status $code; stderr: $(head -c 300 "$WORKDIR/$folder.err")"
    else
      fault="it never caught SIG$name"
    fi
  else
    sleep "$delay"
    started=$(now_ms)
    kill "-$name" "$app_pid"
    if ! wait_until "$answer" has_ended; then
      fault="still running after $answer s"
    else
      elapsed=$(($(now_ms) - started))
      wait "$app_pid" || code=$?
      ((code == 0)) || fault="status $code; stderr: $(head -c 300 "$WORKDIR/$folder.err")"
    fi
  fi
  stop_app
  if [[ -n $fault ]]; then
    fail "$what" "$fault"
    return 1
  fi
  pass "$what ($elapsed ms, of $answer s)"
}

check_signal() {
  signal_run "$1" "signal-$1" "SIG$1 ends a run with no frame limit with status 0 in time" 0 --offscreen || true
}

# The largest meadow takes seconds to build (some 5 s on the developer's
# machine); a quit request ends the building at once.
check_signal_while_building() {
  signal_run TERM building "SIGTERM while the largest meadow is built ends the run with status 0 in time" 0 \
    --offscreen --plants 1000000 || true
}

# --stats keeps a bounded amount whatever --frames says. The run is given a
# moment to draw some frames; a slow machine may have drawn none.
check_signal_with_stats() {
  local figures='median [0-9]+\.[0-9]+ ms  p95 [0-9]+\.[0-9]+ ms  fps [0-9]+\.[0-9]'
  local pattern="^frames (0|[1-9][0-9]*  $figures)\$"
  signal_run TERM endless "SIGTERM ends a run of 10^15 frames with --stats with status 0 in time" 1 \
    --offscreen --tick-ms 10 --frames 1000000000000000 --stats || return 0
  if [[ $(sed -n '/^frames/,$p' "$WORKDIR/endless.out") =~ $pattern ]]; then
    pass "a run of 10^15 frames ended by SIGTERM prints its frame statistics"
  else
    fail "a run of 10^15 frames ended by SIGTERM prints its frame statistics" "printed \"$(head -c 200 "$WORKDIR/endless.out")\""
  fi
}

# A large meadow's build and its first frame take seconds, and are work that moves: SIGTERM then
# ends the run as it always does, with its outputs, however long that work takes.
check_signal_while_busy() {
  local what="SIGTERM 2 s into a run of 100000 cards ends it with status 0 and its scene dump" code=0
  mkdir -p "$WORKDIR/busy"
  start_program busy env -C "$WORKDIR/busy" -u DISPLAY -u WAYLAND_DISPLAY "$APP" --offscreen --blades 100000 \
    --tick-ms 10 --frames 3 --dump-scene busy.json
  if ! wait_until 30 catches "$(kill -l TERM)"; then
    fail "$what" "it never caught SIGTERM"
    stop_app
    return
  fi
  sleep 2
  kill -TERM "$app_pid"
  if ! wait_until "$RUN_LIMIT" has_ended; then
    fail "$what" "still running after $RUN_LIMIT s"
  else
    wait "$app_pid" || code=$?
    if ((code != 0)) || ! jq -e '.frames >= 0' "$WORKDIR/busy/busy.json" >/dev/null 2>&1; then
      fail "$what" "status $code, dump $(test -f "$WORKDIR/busy/busy.json" && echo written || echo missing); stderr: $(head -c 300 "$WORKDIR/busy.err")"
    else
      pass "$what"
    fi
  fi
  stop_app
}

# SIGALRM is no request of the program's: sent from outside, it does what it does to any
# program, and says nothing of a display server or a driver.
check_outside_alarm() {
  local what="an outside SIGALRM ends a run as it ends any program (status 142, nothing said)" code=0
  mkdir -p "$WORKDIR/alarm"
  start_program alarm env -C "$WORKDIR/alarm" -u DISPLAY -u WAYLAND_DISPLAY "$APP" --offscreen
  if ! wait_until 30 catches "$(kill -l TERM)"; then
    fail "$what" "it never caught SIGTERM"
    stop_app
    return
  fi
  kill -ALRM "$app_pid"
  if ! wait_until 10 has_ended; then
    fail "$what" "still running after 10 s"
  else
    wait "$app_pid" || code=$?
    if ((code != 142)) || [[ -s $WORKDIR/alarm.err ]]; then
      fail "$what" "status $code; stderr: $(head -c 300 "$WORKDIR/alarm.err")"
    else
      pass "$what"
    fi
  fi
  stop_app
}

main() {
  check_reference_run
  check_reproducible
  check_no_frames
  check_longest_tick
  check_blade_counts
  check_size
  check_beyond_largest_frame
  check_special_files
  check_appended_standard_output
  check_replaced_files
  check_signal_while_writing
  check_concurrent_writers
  check_bad_values
  check_help_and_version
  check_stats
  check_frame_rate_limit
  check_full_standard_output
  measure_frames
  check_signal TERM
  check_signal INT
  check_signal_while_building
  check_signal_with_stats
  check_signal_while_busy
  check_outside_alarm
  finish
}

main
