# shellcheck shell=bash
# What the scripts that run the Windows programs under Wine have in common: a Wine prefix of
# the run's own, and the user's home folder left as it was. Sourced after lib.sh, never run.

export WINEPREFIX=$WORKDIR/wine WINEDEBUG=-all
# No prompts to fetch Wine's .NET and HTML engines, which nothing here uses; and Wine's
# desktop-menu helper off, which would write a .desktop file, a menu and icons for each program
# installed into the user's home, outside the run's prefix, and leave the icons behind.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# home_desktop_files: what desktop integration has put in the user's home, one path a line.
home_desktop_files() {
  local data=${XDG_DATA_HOME:-$HOME/.local/share} config=${XDG_CONFIG_HOME:-$HOME/.config}
  find "$data/applications" "$data/icons" "$data/desktop-directories" "$data/mime" "$config/menus" \
    "$HOME/Desktop" 2>/dev/null | sort || true
}
home_desktop_files >"$WORKDIR/home-before"

# check_home_untouched: the run added nothing there, and took nothing away.
check_home_untouched() {
  local changed
  changed=$(diff "$WORKDIR/home-before" <(home_desktop_files) | sed -n 's/^[<>] //p' | head -n 5) || true
  expect_that "the user's home folder has no menu entry, .desktop file or icon more or less" "${changed//$'\n'/, }" \
    test -z "$changed"
}
