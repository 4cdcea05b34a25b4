#!/usr/bin/env bash
# Builds the web page with Debian's Emscripten:
#   scripts/build-web.sh
# Leaves build-web/index.html, build-web/sylvaro.js and build-web/sylvaro.wasm: the whole page,
# which any web server can serve as it is (python3 -m http.server -d build-web). libpng, zlib,
# GLM and nlohmann-json are built once from Debian's source packages and kept in the user's cache,
# outside the clone.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/debian.sh
source scripts/lib/debian.sh

install_missing emscripten cmake ninja-build dpkg-dev
# apt-get source needs a source entry, which machines are seldom given.
apt-cache showsrc libpng1.6 >/dev/null 2>&1 || apt_add_entry sylvaro-sources deb-src "$(apt_codename)"

# Debian's Emscripten finds its JavaScript tools' modules (acorn, for the optimizer) there, and
# uses the system libraries prebuilt in its own cache, which it then never has to fill.
export NODE_PATH=/usr/share/nodejs

cache=${XDG_CACHE_HOME:-$HOME/.cache}/sylvaro-web
prefix=$(scripts/web/build-libraries.sh "$cache")

out=build-web
# Libraries built anew live in a new prefix, and CMake's cache would keep the old paths.
fresh=()
[ "$(cat "$out/build/libraries" 2>/dev/null)" = "$prefix" ] || fresh=(--fresh)
emcmake cmake "${fresh[@]}" -S . -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_TESTING=OFF >/dev/null
echo "$prefix" >"$out/build/libraries"
cmake --build "$out/build" --target SylvaroWeb
cp "$out/build/app/web/index.html" "$out/build/app/web/sylvaro.js" "$out/build/app/web/sylvaro.wasm" "$out/"
echo "built $out/index.html, $out/sylvaro.js and $out/sylvaro.wasm"
