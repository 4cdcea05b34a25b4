# shellcheck shell=bash
# The Windows architectures the Windows builds are made for. Sourced, never run.

# require_windows_arch SCRIPT ARCH: ARCH is i686 (32-bit) or x86_64; anything else ends SCRIPT
# with its usage.
require_windows_arch() {
  case $2 in
    i686 | x86_64) ;;
    *)
      echo "usage: $1 i686|x86_64" >&2
      exit 2
      ;;
  esac
}
