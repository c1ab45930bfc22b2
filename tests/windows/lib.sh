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

# The game's window clicked and walked as a person would; `origin_tool` (set
# by the test) tells where the client area lies in the window Wine draws,
# and its size.
geometry() { read -r ox oy client_width client_height < <(wine "$origin_tool" 'Quintavo ' | tr -d '\r'); }
click_at() { xdotool mousemove --window "$1" $(($2 + ox)) $(($3 + oy)) click 1; sleep 0.1; }
new_sound() { click_at "$1" 640 396; }
white_key() { click_at "$1" $((164 + 40 * ($2 - 1))) 420; }
# The menu bar from the keyboard: F10 takes it and Down opens the first
# entry's list, after which Right walks the bar, opening each list on its
# way. Wine's menu takes a key only once it is ready for it.
menu_keys() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    shift
    xdotool key --delay 300 F10 Down "$@"
}
