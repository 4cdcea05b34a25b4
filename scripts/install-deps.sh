#!/usr/bin/env bash
# Installs the Debian packages Sylvaro needs to build, run and test. Idempotent: it only asks
# apt for what is missing, so running it on a ready machine costs a dpkg query and nothing more.
set -euo pipefail
# shellcheck source=scripts/lib/debian.sh
source "$(dirname "$0")/lib/debian.sh"

install_missing \
  build-essential cmake pkg-config \
  libsdl2-dev libepoxy-dev libpng-dev libglm-dev nlohmann-json3-dev libx11-dev libxfixes-dev \
  libgl1-mesa-dri libegl-mesa0 libegl-dev libgl-dev \
  googletest libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth xdotool x11-utils x11-xserver-utils openbox imagemagick jq libxml2-utils strace \
  time gnuplot-nox  # for the benchmark scripts only
