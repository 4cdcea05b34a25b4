#!/usr/bin/env bash
# Builds the Windows program on Debian with mingw-w64, for ARCH i686 (32-bit) or x86_64:
#   scripts/build-windows.sh ARCH
# Leaves build-windows/ARCH/Sylvaro.exe, the screensaver Sylvaro.scr beside it, and
# build-windows/ARCH/Sylvaro-VERSION-ARCH.zip (both programs, a short readme and the licences of
# everything linked into them) and the installer build-windows/ARCH/Sylvaro-VERSION-ARCH.msi,
# built from packaging/windows/Sylvaro.wxs by wixl (from msitools). The libraries are
# built once from Debian's source packages and kept in the user's cache, outside the clone.
set -euo pipefail
arch=${1:-}
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/windows-arch.sh
source scripts/lib/windows-arch.sh
require_windows_arch "$0" "$arch"
root=$PWD
# shellcheck source=scripts/lib/debian.sh
source scripts/lib/debian.sh

debian_arch=${arch//_/-}
# The shaders are compiled by a 64-bit Windows tool under Wine, whatever ARCH is.
install_missing cmake ninja-build meson pkg-config dpkg-dev imagemagick zip wixl msitools wine wine64 \
  "g++-mingw-w64-$debian_arch-posix" "binutils-mingw-w64-$debian_arch" g++-mingw-w64-x86-64-posix
# apt-get source needs a source entry, which machines are seldom given.
apt-cache showsrc libsdl2 >/dev/null 2>&1 || apt_add_entry sylvaro-sources deb-src "$(apt_codename)"

cache=${XDG_CACHE_HOME:-$HOME/.cache}/sylvaro-windows
prefix=$(scripts/windows/build-libraries.sh "$arch" "$cache")

out=build-windows/$arch
# Libraries built anew live in a new prefix, and CMake's cache would keep the old paths.
fresh=()
[ "$(cat "$out/build/libraries" 2>/dev/null)" = "$prefix" ] || fresh=(--fresh)
cmake "${fresh[@]}" -S . -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/scripts/windows/toolchain.cmake" \
  -DSYLVARO_WINDOWS_ARCH="$arch" -DSYLVARO_WINDOWS_PREFIX="$prefix" -DBUILD_TESTING=OFF >/dev/null
echo "$prefix" >"$out/build/libraries"
cmake --build "$out/build" --target Sylvaro ScreenSaver
for program in Sylvaro.exe Sylvaro.scr; do
  "$arch-w64-mingw32-strip" -o "$out/$program" "$out/build/app/$program"
done

version=$(sed -n 's/^project(Sylvaro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package=Sylvaro-$version-$arch
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$package/licences"
cp "$out/Sylvaro.exe" "$out/Sylvaro.scr" "$stage/$package/"
cp "$out/build/app/README.txt" "$stage/$package/README.txt"
cp "$prefix"/licences/*.txt "$stage/$package/licences/"
rm -f "$out/$package.zip"
(cd "$stage" && zip -qr -X "$root/$out/$package.zip" "$package")

scripts/windows/build-msi.sh "$arch" "$version" "$out" "$out/$package.msi"
echo "built $out/Sylvaro.exe, $out/Sylvaro.scr, $out/$package.zip and $out/$package.msi"
