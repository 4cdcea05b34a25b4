#!/usr/bin/env bash
# Builds the libraries the web page links, static, for WebAssembly with Debian's Emscripten, from
# Debian's source packages of this release:
#   scripts/web/build-libraries.sh CACHE_DIR
# Prints the install prefix, named after the sources, the compiler and this recipe. Emscripten's
# own ports would fetch these from elsewhere.
set -euo pipefail
cache=$1
self=$(realpath "$0")
jobs=$(nproc)
# shellcheck source=scripts/lib/source-packages.sh
source "$(dirname "$self")/../lib/source-packages.sh"

fetch_sources "$cache" zlib libpng1.6 glm nlohmann-json3
if prefix_finished wasm32 "$(emcc --version 2>/dev/null | head -1)" "$self"; then
  echo "$prefix"
  exit 0
fi

# archive NAME SOURCE_DIR UNIT...: lib/libNAME.a from the C files UNIT.c of SOURCE_DIR.
archive() {
  local name=$1 dir=$2 unit objects=()
  shift 2
  for unit in "$@"; do
    emcc -O2 -I"$prefix/include" -c "$dir/$unit.c" -o "$dir/$unit.o" >&2
    objects+=("$dir/$unit.o")
  done
  emar rcs "$prefix/lib/lib$name.a" "${objects[@]}" >&2
}

# Both C libraries are a handful of files, which their own builds would only have to be taught to
# find. PNG needs zlib's streams alone, not its gzip files.
src=$(unpack zlib)
archive z "$src" adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil
install -m 644 "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
licence zlib "$src/debian/copyright"

src=$(unpack libpng1.6)
cp "$src/scripts/pnglibconf.h.prebuilt" "$src/pnglibconf.h"
archive png "$src" png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio \
  pngwrite pngwtran pngwutil
install -m 644 "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$prefix/include/"
licence libpng "$src/LICENSE"

# Headers alone, installed with their CMake package files for the project's find_package.
cmake_install() {
  local source=$1
  shift
  emcmake cmake -S "$source" -B "$source/build" -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >&2
  cmake --build "$source/build" -j "$jobs" >&2
  cmake --install "$source/build" >&2
}

src=$(unpack glm)
cmake_install "$src" -DGLM_TEST_ENABLE=OFF -DBUILD_TESTING=OFF
licence GLM "$src/copying.txt"

src=$(unpack nlohmann-json3)
cmake_install "$src" -DJSON_BuildTests=OFF -DJSON_Install=ON
licence nlohmann-json "$src/LICENSE.MIT"

finish_prefix
