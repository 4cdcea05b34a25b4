#!/usr/bin/env bash
# Builds the renderer rules as a Windows test program, for ARCH i686 or x86_64:
#   scripts/windows/build-renderer-rules.sh ARCH
# Leaves build-windows/ARCH/renderer_rules.exe, a console program that runs the rules every
# renderer keeps on Direct3D 11 and on OpenGL (tests/e2e/windows_renderer_rules.sh runs it under
# Wine). GoogleTest is compiled in from Debian's source package, fetched once into the user's
# cache beside the Windows libraries, whose recipe it leaves alone.
set -euo pipefail
arch=${1:-}
cd "$(dirname "$0")/../.."
# shellcheck source=scripts/lib/windows-arch.sh
source scripts/lib/windows-arch.sh
require_windows_arch "$0" "$arch"
# shellcheck source=scripts/lib/source-packages.sh
source scripts/lib/source-packages.sh

# The program's own build first: the libraries, the configured tree and the shaders.
scripts/build-windows.sh "$arch" >/dev/null

gtest_cache=${XDG_CACHE_HOME:-$HOME/.cache}/sylvaro-windows/googletest
fetch_sources "$gtest_cache" googletest
dsc=$(ls "$gtest_cache"/sources/googletest_*.dsc)
gtest=$gtest_cache/$(basename "$dsc" .dsc)
if [[ ! -d $gtest ]]; then
  rm -rf "$gtest.part"
  dpkg-source --no-check -x "$dsc" "$gtest.part" >&2
  mv "$gtest.part" "$gtest"
fi

out=build-windows/$arch
cmake -S . -B "$out/build" -DSYLVARO_GTEST_SOURCE="$gtest" >/dev/null
cmake --build "$out/build" --target renderer_rules
cp "$out/build/tests/windows/renderer_rules.exe" "$out/renderer_rules.exe"
echo "built $out/renderer_rules.exe"
