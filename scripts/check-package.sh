#!/usr/bin/env bash
# Builds the Debian package from a configured build folder, checks it with lintian (no errors),
# installs it with apt, runs the installed program offscreen, checks that its manual page
# renders without a warning and documents every option, and removes the package again.
#
#   scripts/check-package.sh BUILD_DIR
#
# Needs root or sudo for apt. A sylvaro package installed before the check is removed after it.
set -euo pipefail

if (($# != 1)); then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
ROOT=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
readonly ROOT
# shellcheck source=scripts/lib/debian.sh
source "$ROOT/scripts/lib/debian.sh"

BUILD=$(realpath -- "$1")
readonly BUILD
if [[ ! -f $BUILD/CMakeCache.txt ]]; then
  echo "check-package: $BUILD is not a configured build folder (cmake -S . -B build)" >&2
  exit 2
fi

install_missing lintian man-db dpkg-dev libxml2-utils appstream

start=$SECONDS
WORKDIR=$(mktemp -d)
readonly WORKDIR
installed=0
cleanup() {
  if ((installed)); then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq sylvaro >/dev/null || true
  fi
  rm -rf "$WORKDIR"
}
trap cleanup EXIT

failures=0
fail() {
  echo "not ok - $1${2:+: $2}"
  failures=$((failures + 1))
}
pass() { echo "ok - $1"; }

# --- the package ---------------------------------------------------------------

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
arch=$(dpkg --print-architecture)
readonly DEB=$BUILD/sylvaro_${version}_$arch.deb
rm -f -- "$DEB"
cmake --build "$BUILD" -j2
(cd "$BUILD" && cpack -G DEB)
if [[ ! -f $DEB ]]; then
  echo "check-package: cpack left no ${DEB##*/}" >&2
  exit 1
fi
pass "cpack makes ${DEB##*/}"

# lintian runs as root in CI and says so; everything else it prints is kept.
echo "--- lintian"
if lintian --fail-on error --display-info "$DEB" 2> >(grep -v "running with root privileges" >&2); then
  pass "lintian finds no error"
else
  fail "lintian finds no error"
fi
echo "---"

top_entry=$(dpkg-deb --fsys-tarfile "$DEB" | tar -xO ./usr/share/doc/sylvaro/changelog.gz | gunzip | head -n 1)
if [[ $top_entry == "sylvaro ($version) "* ]]; then
  pass "the changelog's latest entry is $version"
else
  fail "the changelog's latest entry is $version" "packaging/changelog begins \"$top_entry\""
fi

# --- installed -------------------------------------------------------------------

installed=1
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$DEB" >/dev/null
pass "apt installs the package"

if [[ $(command -v sylvaro) == /usr/bin/sylvaro ]]; then
  pass "the command is /usr/bin/sylvaro"
else
  fail "the command is /usr/bin/sylvaro" "found \"$(command -v sylvaro || true)\""
fi

missing=()
for file in /usr/bin/sylvaro /usr/share/applications/sylvaro.desktop \
  /usr/share/icons/hicolor/128x128/apps/sylvaro.png /usr/share/xscreensaver/config/sylvaro.xml \
  /usr/share/metainfo/io.github.sylvaro.Sylvaro.metainfo.xml \
  /usr/share/man/man1/sylvaro.1.gz /usr/share/doc/sylvaro/copyright /usr/share/doc/sylvaro/changelog.gz; do
  [[ -f $file ]] || missing+=("$file")
done
if ((${#missing[@]} == 0)); then
  pass "the program, desktop entry, icon, screensaver description, AppStream description, manual page, copyright and changelog are installed"
else
  # Minimal images may tell dpkg to leave documentation out (path-exclude in /etc/dpkg/dpkg.cfg.d).
  fail "every file is installed" "missing ${missing[*]}"
fi

exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/sylvaro.desktop)
if [[ $(command -v "${exec_line%% *}") == /usr/bin/sylvaro ]]; then
  pass "the desktop entry runs the installed program (Exec=$exec_line)"
else
  fail "the desktop entry runs the installed program" "Exec=$exec_line"
fi

# Software centres list the program from its AppStream description, which names the desktop
# entry installed and, as its newest release, this version.
metainfo=/usr/share/metainfo/io.github.sylvaro.Sylvaro.metainfo.xml
if ! appstreamcli validate --no-net "$metainfo" >"$WORKDIR/appstream.out" 2>&1; then
  fail "appstreamcli validates the AppStream description" "$(head -c 600 "$WORKDIR/appstream.out")"
else
  pass "appstreamcli validates the AppStream description"
fi
launchable=$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo" 2>/dev/null || true)
release=$(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$metainfo" 2>/dev/null || true)
if [[ -f /usr/share/applications/$launchable && $release == "$version" ]]; then
  pass "the AppStream description launches the installed desktop entry ($launchable) and its newest release is $version"
else
  fail "the AppStream description launches the installed desktop entry and its newest release is $version" \
    "launchable \"$launchable\", newest release \"$release\""
fi

# XScreenSaver's settings find a module's description by the name of its command, and give a
# module that draws with OpenGL a visual OpenGL can draw in.
xml=/usr/share/xscreensaver/config/sylvaro.xml
if ! xmllint --noout "$xml" 2>"$WORKDIR/xml.err"; then
  fail "the screensaver description is well-formed XML" "$(head -c 300 "$WORKDIR/xml.err")"
elif [[ $(xmllint --xpath 'string(/screensaver/@name)' "$xml") != sylvaro ||
  $(xmllint --xpath 'string(/screensaver/@gl)' "$xml") != yes ]]; then
  fail "the screensaver description names the command sylvaro, an OpenGL module" "$(grep -m1 '<screensaver' "$xml")"
else
  pass "the screensaver description names the command sylvaro, an OpenGL module"
fi

# Three frames, with no display, as the package installed them; a shader cache of its own so that
# the run neither reads nor leaves anything in the user's.
status=0
(cd "$WORKDIR" && env -u DISPLAY -u WAYLAND_DISPLAY MESA_SHADER_CACHE_DIR="$WORKDIR/shader-cache" \
  timeout 60 sylvaro --offscreen --seed 1 --frames 3 --screenshot meadow.png) \
  >"$WORKDIR/run.out" 2>"$WORKDIR/run.err" || status=$?
# A PNG's signature, then its IHDR chunk with the width and height.
header=$(od -An -tx1 -N24 "$WORKDIR/meadow.png" 2>/dev/null | tr -d ' \n')
if ((status != 0)); then
  fail "sylvaro --offscreen --frames 3 exits with status 0" "status $status; $(head -c 300 "$WORKDIR/run.err")"
elif [[ $header != 89504e470d0a1a0a0000000d4948445200000280000001e0 ]]; then
  fail "sylvaro --offscreen --frames 3 writes a 640x480 PNG" "it begins ${header:-with nothing}"
else
  pass "sylvaro --offscreen --frames 3 writes a 640x480 PNG"
fi

# --- the manual page ---------------------------------------------------------------

if [[ $(man -w sylvaro 2>/dev/null) == /usr/share/man/man1/sylvaro.1.gz ]]; then
  pass "man sylvaro finds the installed page"
else
  fail "man sylvaro finds the installed page" "man -w says \"$(man -w sylvaro 2>&1 || true)\""
fi

if MANWIDTH=80 man --warnings -l /usr/share/man/man1/sylvaro.1.gz >"$WORKDIR/page.txt" 2>"$WORKDIR/page.err" &&
  [[ ! -s $WORKDIR/page.err && -s $WORKDIR/page.txt ]]; then
  pass "man -l renders the page without a warning"
else
  fail "man -l renders the page without a warning" "$(head -c 500 "$WORKDIR/page.err")"
fi

# Every option --help gives has an entry of its own in OPTIONS: a line of the rendered page that
# begins with it.
undocumented=()
while read -r option; do
  grep -qE -- "^ +$option( |$)" "$WORKDIR/page.txt" || undocumented+=("$option")
done < <(sylvaro --help | grep -oE '^ +--[a-z-]+' | tr -d ' ')
if ((${#undocumented[@]} == 0)); then
  pass "the page has an entry for every option --help gives"
else
  fail "the page has an entry for every option --help gives" "none for ${undocumented[*]}"
fi

# --- removed -------------------------------------------------------------------------

as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq sylvaro >/dev/null
installed=0
if dpkg-query -W -f='${Status}' sylvaro 2>/dev/null | grep -q "ok installed" || [[ -e /usr/bin/sylvaro ]]; then
  fail "apt removes the package and its files"
else
  pass "apt removes the package and its files"
fi

echo "check-package: ${DEB##*/}, $failures failed, done in $((SECONDS - start)) s"
((failures == 0))
