# shellcheck shell=bash
# Debian helpers for the set-up scripts: install what is missing, and add apt entries derived
# from the machine's own entry for its release, so that no host is ever named here (the same
# mirror and signing key; another type or suite).

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "please run as root: $*" >&2
    return 1
  fi
}

apt_codename() { (. /etc/os-release && echo "$VERSION_CODENAME"); }

# install_missing PACKAGE...: asks apt only for what is not installed yet, so that a ready
# machine costs a dpkg query and nothing more.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
    echo "please install these Debian packages as root: ${missing[*]}" >&2
    return 1
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The first entry of type deb for the release's own suite, as "URI KEYRING" (KEYRING may be empty).
apt_main_entry() {
  local codename file found=""
  codename=$(apt_codename)
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] || continue
    found=$(awk -v suite="$codename" '
      function flush() { if (deb && hasSuite && uri != "") { print uri, key; exit } deb = 0; hasSuite = 0; uri = ""; key = "" }
      /^[ \t]*$/ { flush(); next }
      /^Types:/ { deb = ($0 ~ /[ \t]deb([ \t]|$)/) }
      /^URIs:/ { uri = $2 }
      /^Signed-By:/ { key = $2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) hasSuite = 1 }
      END { flush() }' "$file")
    [ -n "$found" ] && break
  done
  if [ -z "$found" ]; then
    found=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | awk -v suite="$codename" '
      $1 == "deb" { i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ } if ($(i + 1) == suite) { print $i; exit } }')
  fi
  [ -n "$found" ] || { echo "no apt entry for the $codename suite to derive from" >&2; return 1; }
  echo "$found"
}

# apt_add_entry NAME TYPE SUITE: writes /etc/apt/sources.list.d/NAME.sources once, then updates.
apt_add_entry() {
  local name=$1 type=$2 suite=$3
  local file="/etc/apt/sources.list.d/$name.sources" uri key
  [ -e "$file" ] && return 0
  read -r uri key <<<"$(apt_main_entry)"
  {
    echo "Types: $type"
    echo "URIs: $uri"
    echo "Suites: $suite"
    echo "Components: main"
    if [ -n "$key" ]; then echo "Signed-By: $key"; fi
  } | as_root tee "$file" >/dev/null
  as_root apt-get update -qq
}
