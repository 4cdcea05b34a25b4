# shellcheck shell=bash
# Libraries built, static, from Debian's source packages of this release for a system Debian ships
# them built for Linux only, into a prefix in a cache outside the clone. The prefix is named after
# the source versions, the compiler and the recipe, so that a finished one is reused as it is and
# any change builds anew beside it (clones at other versions keep theirs). Sourced, never run, by
# the scripts that build them; they set cache, prefix and work through it.

# fetch_sources CACHE PACKAGE...: the packages' sources, downloaded once into CACHE/sources. From
# here on, one build per cache at a time: a second one waits, then finds the prefix finished.
fetch_sources() {
  local package
  cache=$1
  shift
  mkdir -p "$cache/sources"
  exec 9>"$cache/lock"
  flock 9
  # apt-get source stops at the first file it cannot fetch; what it did fetch is checked against
  # the signed index, and for a package whose Debian part is missing the upstream tarball alone
  # is enough, since no Debian patch matters to a static build for another system.
  for package in "$@"; do
    ls "$cache/sources/${package}"_*.dsc >/dev/null 2>&1 && continue
    (cd "$cache/sources" && apt-get source -qq --download-only "$package" >&2) ||
      ls "$cache/sources/${package}"_*.orig.tar.* >/dev/null 2>&1
  done
}

# prefix_finished NAME COMPILER RECIPE...: sets prefix, named after NAME and a key of the sources'
# versions, COMPILER (its version line) and the RECIPE files; true when it is finished already.
# When it is not, it is begun afresh, with a work folder that goes when the script ends.
prefix_finished() {
  local name=$1 compiler=$2 versions key
  shift 2
  versions=$(cd "$cache/sources" && printf '%s ' *.dsc)
  # Comments change no library, so they do not count.
  key=$( (echo "$versions $compiler"; grep -hv '^ *#' "$@" "${BASH_SOURCE[0]}") | sha256sum | cut -c1-16)
  prefix=$cache/$name-$key
  [ ! -e "$prefix/.complete" ] || return 0
  work=$(mktemp -d "$cache/work-$name.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  rm -rf "$prefix"
  mkdir -p "$prefix/lib" "$prefix/include" "$prefix/licences"
  return 1
}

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

# licence NAME FILE: the library's licence, kept in the prefix beside it.
licence() { cp "$2" "$prefix/licences/$1.txt"; }

# finish_prefix: marks the prefix finished and prints it.
finish_prefix() {
  touch "$prefix/.complete"
  echo "$prefix"
}
