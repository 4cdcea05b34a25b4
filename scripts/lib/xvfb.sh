# shellcheck shell=bash
# A private X server for the scripts that need a display: the end-to-end tests and the
# benchmarks. Sourced, never run.

xvfb_pid=""

# start_xvfb FOLDER [WIDTHxHEIGHT]: starts Xvfb, its one screen 1280x1024, with a second screen
# of WIDTHxHEIGHT where given, logging into FOLDER/xvfb.log, and sets xvfb_pid and DISPLAY
# (exported) once it accepts connections. When it does not within 30 seconds, or ends before,
# prints its log on stderr and returns 1.
start_xvfb() {
  local display_file=$1/display deadline=$((SECONDS + 30)) second_screen=()
  [[ -z ${2:-} ]] || second_screen=(-screen 1 "${2}x24")
  # -displayfd lets Xvfb pick a free display itself and tells us once it
  # accepts connections, so parallel runs cannot race for the same number.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 "${second_screen[@]}" -nolisten tcp -noreset \
    3>"$display_file" 2>"$1/xvfb.log" &
  xvfb_pid=$!
  until [[ -s $display_file ]]; do
    if ((SECONDS > deadline)) || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "Xvfb did not start:" >&2
      cat "$1/xvfb.log" >&2
      return 1
    fi
    sleep 0.05
  done
  DISPLAY=":$(head -n1 "$display_file")"
  export DISPLAY
}

# stop_xvfb: stops the server start_xvfb started, if any; for every script's cleanup.
stop_xvfb() {
  # TERM, not KILL: Xvfb removes its lock file and socket on the way out.
  if [[ -n $xvfb_pid ]]; then
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
