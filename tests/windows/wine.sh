#!/usr/bin/env bash
# Runs a Windows program of the tests under Wine: in the tests' own prefix,
# made on first use, and on a display of its own when there is none.
#
#   wine.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=winemenubuilder.exe=d
export WINEPREFIX=${WINEPREFIX:-$(cd "$(dirname "$1")" && pwd)/wine}
"$here/wine-prefix.sh" "$WINEPREFIX"
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" wine "$@"
fi
exec wine "$@"
