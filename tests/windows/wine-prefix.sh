#!/usr/bin/env bash
# Makes a Wine prefix for the tests, once: 64-bit, Wine's own window
# manager on (without it every closing window waits two seconds and no
# title bar is drawn), no menus written into the user's desktop.
#
#   wine-prefix.sh DIR
set -euo pipefail
prefix=$1
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
[ -f "$prefix/.quintavo-ready" ] && exit 0
mkdir -p "$prefix"
# Two tests starting at once make it once.
exec 9>"$prefix/.lock"
flock 9
[ -f "$prefix/.quintavo-ready" ] && exit 0
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -w
touch "$prefix/.quintavo-ready"
