#!/usr/bin/env bash
# Cross-builds the libraries Sylvaro links, static, for Windows on ARCH, from Debian's source
# packages of this release, as Debian ships them built for Linux only:
#   scripts/windows/build-libraries.sh ARCH CACHE_DIR
# Prints the install prefix, named after the architecture, the sources, the compiler and this
# recipe (about 15 MB).
set -euo pipefail
arch=$1
cache=$2
self=$(realpath "$0")
here=$(dirname "$self")
host=$arch-w64-mingw32
jobs=$(nproc)
# shellcheck source=scripts/lib/source-packages.sh
source "$here/../lib/source-packages.sh"

fetch_sources "$cache" zlib libpng1.6 libsdl2 libepoxy glm nlohmann-json3
if prefix_finished "$arch" "$("$host-g++-posix" --version | head -1)" "$self" "$here/toolchain.cmake"; then
  echo "$prefix"
  exit 0
fi

cmake_build() {
  local source=$1
  shift
  cmake -S "$source" -B "$source/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" -DSYLVARO_WINDOWS_ARCH="$arch" -DSYLVARO_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >&2
  cmake --build "$source/build" -j "$jobs" >&2
  cmake --install "$source/build" >&2
}

src=$(unpack zlib)
# Debian's zlib source has no Windows makefile, and its CMake build names the static library
# unlike every finder; the library is a handful of C files.
mkdir -p "$prefix/lib" "$prefix/include"
for unit in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
  uncompr zutil; do
  "$host-gcc-posix" -O2 -c "$src/$unit.c" -o "$src/$unit.o"
done
"$host-ar" rcs "$prefix/lib/libz.a" "$src"/*.o
install -m 644 "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
licence zlib "$src/debian/copyright"

src=$(unpack libpng1.6)
cmake_build "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"
licence libpng "$src/LICENSE"

src=$(unpack libsdl2)
# Only what a window with an OpenGL context needs.
cmake_build "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_AUDIO=OFF -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
  -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_VULKAN=OFF -DSDL_DIRECTX=OFF \
  -DSDL_RENDER_D3D=OFF -DSDL_WASAPI=OFF
licence SDL2 "$src/LICENSE.txt"

src=$(unpack libepoxy)
cat >"$work/meson-cross.ini" <<INI
[binaries]
c = '$host-gcc-posix'
ar = '$host-ar'
strip = '$host-strip'
windres = '$host-windres'
pkgconfig = 'pkg-config'

[host_machine]
system = 'windows'
cpu_family = '$arch'
cpu = '$arch'
endian = 'little'
INI
meson setup "$src/build" "$src" --cross-file "$work/meson-cross.ini" --prefix "$prefix" --libdir lib \
  --buildtype release -Ddefault_library=static -Degl=no -Dglx=no -Dx11=false -Dtests=false -Ddocs=false >&2
ninja -C "$src/build" -j "$jobs" install >&2
# epoxy's description asks for a "gl" package: on Windows, the system's own opengl32.
cat >"$prefix/lib/pkgconfig/gl.pc" <<PC
Name: gl
Description: the system's OpenGL
Version: 1.2
Libs: -lopengl32
PC
licence libepoxy "$src/COPYING"

src=$(unpack glm)
cmake_build "$src" -DGLM_TEST_ENABLE=OFF -DBUILD_TESTING=OFF
licence GLM "$src/copying.txt"

src=$(unpack nlohmann-json3)
cmake_build "$src" -DJSON_BuildTests=OFF -DJSON_Install=ON
licence nlohmann-json "$src/LICENSE.MIT"

# The compiler's own runtime, linked in statically as well.
licence mingw-w64-runtime "/usr/share/doc/mingw-w64-${arch//_/-}-dev/copyright"
licence gcc-runtime "/usr/share/doc/gcc-mingw-w64-base/copyright"

finish_prefix
