#!/usr/bin/env bash
# The web page against the Linux program, 640x480 with 4x MSAA and a fixed 10 ms tick: the page in
# Chromium on SwiftShader (headless) and on Mesa's llvmpipe (on a private X server, through
# ANGLE's OpenGL), beside the Linux program's offscreen frames on llvmpipe; and the page's
# download, gzipped as a server would send it.
#   bench/web.sh BUILD_DIR PAGE_FOLDER [FRAMES]     (e.g. bench/web.sh build build-web 500)
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR PAGE_FOLDER [FRAMES]" >&2; exit 2; }
build=$1
page=$(realpath "$2")
frames=${3:-500}
here=$(dirname "$(realpath "$0")")
# shellcheck source=scripts/lib/xvfb.sh
source "$here/../scripts/lib/xvfb.sh"
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT

total=0
for file in index.html sylvaro.js sylvaro.wasm; do
  size=$(gzip -9c "$page/$file" | wc -c)
  total=$((total + size))
  printf 'download     %-13s %7d bytes gzipped\n' "$file" "$size"
done
printf 'download     %-13s %7d bytes gzipped\n' "in all" "$total"

echo "linux        $(env -u DISPLAY "$build/app/Sylvaro" --offscreen --seed 42 --tick-ms 10 --frames "$frames" --stats |
  tail -1)"
node "$here/web_frames.js" "$page" swiftshader "$frames"
start_xvfb "$work"
node "$here/web_frames.js" "$page" llvmpipe "$frames"
