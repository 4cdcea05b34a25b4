#!/usr/bin/env bash
# Builds the libraries the web page links, static, for WebAssembly with Debian's Emscripten, from
# Debian's source packages of this release:
#   scripts/web/build-libraries.sh CACHE_DIR
# Prints the install prefix. As for the Windows programs, the prefix is named after the source
# versions, the compiler and this recipe, so that a finished one is reused as it is and any change
# builds anew beside it. Emscripten's own ports would fetch these from elsewhere.
set -euo pipefail
cache=$1
self=$(realpath "$0")
jobs=$(nproc)

mkdir -p "$cache"
# One build per cache at a time: a second one waits, then finds the prefix finished.
exec 9>"$cache/lock"
flock 9

sources=(zlib libpng1.6 glm nlohmann-json3)
mkdir -p "$cache/sources"
cd "$cache/sources"
for package in "${sources[@]}"; do
  ls "${package}"_*.dsc >/dev/null 2>&1 && continue
  apt-get source -qq --download-only "$package" >&2 || ls "${package}"_*.orig.tar.* >/dev/null 2>&1
done

versions=$(printf '%s ' *.dsc)
compiler=$(emcc --version 2>/dev/null | head -1)
# Comments change no library, so they do not count.
key=$( (echo "$versions $compiler"; grep -hv '^ *#' "$self") | sha256sum | cut -c1-16)
prefix=$cache/wasm32-$key
if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix/lib" "$prefix/include" "$prefix/licences"

# unpack PACKAGE: the source tree in $work, Debian's patches applied where Debian's part exists.
unpack() {
  local package=$1 dsc
  dsc=$(ls "$cache/sources/${package}"_*.dsc)
  if ls "$cache/sources/${package}"_*.debian.tar.* >/dev/null 2>&1; then
    (cd "$work" && dpkg-source --no-check -x "$dsc" "$package" >&2)
  else
    mkdir -p "$work/$package"
    tar -xf "$(ls "$cache/sources/${package}"_*.orig.tar.*)" -C "$work/$package" --strip-components=1
  fi
  echo "$work/$package"
}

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

licence() { cp "$2" "$prefix/licences/$1.txt"; }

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

touch "$prefix/.complete"
echo "$prefix"
