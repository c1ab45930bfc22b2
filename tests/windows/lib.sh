# The Windows program driven under Wine as a person would: lib.sh's display
# and helpers of the Linux tests, with a Wine prefix of the test's own that
# goes with it. Sourced by the Windows end-to-end tests.
here_windows=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=none
source "$here_windows/../e2e/lib.sh"
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
extra_cleanup() { wineserver -k 2>/dev/null || true; }
"$here_windows/wine-prefix.sh" "$WINEPREFIX"
drive_c="$WINEPREFIX/drive_c"
installed="$drive_c/Program Files/Quintavo"
records="$drive_c/users/$(id -un)/AppData/Roaming/Quintavo"
