#!/usr/bin/env bash
# The web page's tests in Debian's headless Chromium, against the Linux program:
#   tests/web/run.sh PROGRAM PAGE_FOLDER      (e.g. build/app/Sylvaro build-web)
# Installs Chromium from Debian and the test driver from npm (playwright-core, which drives the
# browser it is given and downloads none).
set -euo pipefail
program=$(realpath "$1")
page=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
# shellcheck source=scripts/lib/debian.sh
source "$here/../../scripts/lib/debian.sh"
install_missing chromium
# The machines may bring Node.js with its own npm, which Debian's npm package would fight.
command -v npm >/dev/null || install_missing nodejs npm

cd "$here"
npm ci --no-audit --no-fund --silent
SYLVARO_PROGRAM=$program SYLVARO_PAGE=$page node --test
