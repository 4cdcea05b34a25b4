#!/usr/bin/env bash
# Builds the Windows Installer package of the programs built for ARCH, with wixl and msibuild
# (from msitools) from packaging/windows/Sylvaro.wxs and the dialogs in packaging/windows/dialogs:
#   scripts/windows/build-msi.sh ARCH VERSION FOLDER PACKAGE.msi
# FOLDER holds Sylvaro.exe and Sylvaro.scr, and build/app/ the icon, as scripts/build-windows.sh
# leaves build-windows/ARCH. VERSION is the package's, which the tests set apart from the
# project's to build a later one.
set -euo pipefail
if (($# != 4)); then
  echo "usage: $0 i686|x86_64 VERSION FOLDER PACKAGE.msi" >&2
  exit 2
fi
arch=$1 version=$2 folder=$3
package=$(realpath -m "$4")
source_dir=$(realpath "$(dirname "$0")/../..")
# shellcheck source=scripts/lib/windows-arch.sh
source "$source_dir/scripts/lib/windows-arch.sh"
require_windows_arch "$0" "$arch"

# Windows Installer names the architectures x64 and x86.
msi_arch=x86
[ "$arch" = x86_64 ] && msi_arch=x64
# What the list of installed programs shows as the size, in KiB.
size=$(du -ck "$folder/Sylvaro.exe" "$folder/Sylvaro.scr" | awk 'END {print $1}')
# wixl finds the files only by names relative to where it runs.
(cd "$folder" && wixl -a "$msi_arch" -D Arch="$arch" -D Version="$version" -D Size="$size" -D Programs=. \
  -D Icon=build/app/Sylvaro.ico -o "$package" "$source_dir/packaging/windows/Sylvaro.wxs")

# wixl writes no dialog (it has no UI, Dialog or Control element): the few the package shows,
# an offer to install, its progress and how it ended, are added to its tables by msibuild.
dialogs=$source_dir/packaging/windows/dialogs
ui_step() { echo "INSERT INTO \`InstallUISequence\` (\`Action\`, \`Condition\`, \`Sequence\`) VALUES ('$1', '$2', $3)"; }
msibuild "$package" -i "$dialogs/Dialog.idt" -i "$dialogs/Control.idt" -i "$dialogs/ControlEvent.idt" \
  -i "$dialogs/EventMapping.idt" -i "$dialogs/TextStyle.idt" \
  -q "INSERT INTO \`Property\` (\`Property\`, \`Value\`) VALUES ('DefaultUIFont', 'DialogFont')" \
  -q "$(ui_step WelcomeDlg 'NOT Installed' 1297)" -q "$(ui_step ProgressDlg 1 1299)" -q "$(ui_step ExitDlg 'NOT (REMOVE~="ALL")' -1)" \
  -q "$(ui_step UserExitDlg 1 -2)" -q "$(ui_step FatalErrorDlg 1 -3)"
