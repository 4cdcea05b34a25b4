#!/usr/bin/env bash
# Draws docs/architecture.svg, the picture of the layers the README shows, from
# docs/architecture.dot; run it after changing the one or the folders it names.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/debian.sh
source scripts/lib/debian.sh
install_missing graphviz
dot -Tsvg docs/architecture.dot -o docs/architecture.svg
echo "drew docs/architecture.svg"
