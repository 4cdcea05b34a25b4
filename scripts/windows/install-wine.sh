#!/usr/bin/env bash
# Sets this Debian machine up to run the Windows programs: 64-bit Wine in Xvfb (and in Xephyr,
# which shows Wine two monitors side by side), and 32-bit
# Wine for the i686 program. Where the kernel runs no 32-bit x86 code (IA-32 emulation off),
# binfmt_misc hands it to qemu-i386, from the backports suite: bookworm's qemu 7.2 cannot run
# Wine, qemu 10 can.
set -euo pipefail
# shellcheck source=scripts/lib/debian.sh
source "$(dirname "$0")/../lib/debian.sh"

install_missing wine wine64 xvfb xserver-xephyr xauth xdotool x11-utils imagemagick jq unzip file \
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
  as_root apt-get update -qq
fi
# Wine draws through the host's GL, which the 32-bit side needs in 32 bits too.
install_missing wine32:i386 libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386 libxrandr2:i386 libxrender1:i386 \
  libxi6:i386 libxcursor1:i386 libxinerama1:i386 libxfixes3:i386 libxcomposite1:i386 libxxf86vm1:i386

# Wine's 32-bit loader, run as a program: it answers at once where the kernel runs it.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  exit 0
fi

qemu_version=$(dpkg-query -W -f='${Version}' qemu-user-static 2>/dev/null || true)
if [ -z "$qemu_version" ] || dpkg --compare-versions "$qemu_version" lt 1:10; then
  apt_add_entry sylvaro-backports deb "$(apt_codename)-backports"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -t "$(apt_codename)-backports" qemu-user-static
fi

binfmt=/proc/sys/fs/binfmt_misc
[ -e "$binfmt/register" ] || as_root mount -t binfmt_misc binfmt_misc "$binfmt"
# Debian registers no i386 handler on amd64, where the kernel usually runs such code itself.
# The F flag opens qemu now, so that it works in every mount namespace.
if [ ! -e "$binfmt/qemu-i386" ]; then
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  echo ":qemu-i386:M::$magic:$mask:/usr/bin/qemu-i386-static:F" | as_root tee "$binfmt/register" >/dev/null
fi
/usr/lib/wine/wine --version >/dev/null
