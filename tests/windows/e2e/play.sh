#!/usr/bin/env bash
# The Windows program as a family meets it, under Wine: its installer run
# silently into a fresh prefix, whole runs played with the mouse and the
# keyboard as a child plays them, the record files checked byte for byte,
# a family's old record carried over, the close box, and the uninstaller,
# which leaves the record where it is; and what the game has loaded by the
# time its name prompt shows.
#
# usage: play.sh SETUP.exe CLIENT_ORIGIN.exe LOADED_MODULES.exe
set -euo pipefail
setup=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
origin_tool=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
modules_tool=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib.sh"

# A key of its own for the other letter beyond ASCII that the names hold (lib.sh maps ë).
xmodmap -e "keycode 97 = ograve Ograve" 2>/dev/null || fail "xmodmap could not map the test's letters"
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quintavo.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quintavo'

echo "the installer, run silently"
wine "$setup" /S
wineserver -w
for file in quintavo.exe uninstall.exe suoni/1.wav suoni/11.wav "suoni/(note).wav"; do
    [ -f "$installed/$file" ] || fail "the installer did not put $file in Program Files\\Quintavo"
done
[ "$(ls "$installed/suoni" | wc -l)" -eq 12 ] || fail "suoni\\ holds $(ls "$installed/suoni" | wc -l) files, not the 12 sounds"
[ -f "$start_menu" ] || fail "no Start Menu shortcut"
wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 || fail "no entry among the installed apps"

start() {
    (cd "$drive_c" && exec wine 'C:\Program Files\Quintavo\quintavo.exe') 2>"$work/stderr" &
    pid=$!
}

exit_by_menu() {
    menu_keys "$1" Right Right Right Right Right Right Right Return  # Esci, the last entry
    confirm "$(wait_for "$FAREWELL")"
}

echo "first run: a name with letters beyond ASCII, two right answers, Esci"
start
# The name prompt shows before anything that only what follows it needs:
# no screen reader's module, no COM automation, no shell folders, no
# picture decoder, no UI Automation, no sound device. (Wine's own input
# methods load ole32 for any focused window, and its theme msimg32 to draw
# the prompt's buttons: those are the prompt's.)
wait_for "$BOX" >/dev/null
loaded=$(wine "$modules_tool" Quintavo | tr -d '\r') || fail "the modules of the game at its name prompt could not be read"
grep -qx quintavo.exe <<<"$loaded" && grep -qx user32.dll <<<"$loaded" || fail "the game's modules read as: $loaded"
for dll in oleacc.dll oleaut32.dll shell32.dll windowscodecs.dll uiautomationcore.dll mmdevapi.dll; do
    ! grep -qx "$dll" <<<"$loaded" || fail "$dll is loaded before the name prompt shows"
done
main=$(enter "Zoë Niccolò")
geometry
[ "$client_width x $client_height" = "813 x 523" ] || fail "the client area is $client_width x $client_height"
answer "$main"
answer "$main"
menu_keys "$main" Right Right Right Down Return  # Risposte, then "Risposte esatte"
confirm "$(wait_for "$BOX")"
exit_by_menu "$main"
confirm "$(wait_for "$BOX")"  # "Ok ho registrato il tuo record, C A M P I O N E"
ended
record_is $'2\r\n' $'Zoë Niccolò\r\n'

echo "the close box writes nothing, though the run beats the record"
start
main=$(enter "Luca")
geometry
answer "$main"
answer "$main"
answer "$main"
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key alt+F4
ended
record_is $'2\r\n' $'Zoë Niccolò\r\n'

echo "a family's old record, in the Windows directory, is carried over once"
rm -rf "$records"
printf '7\r\n' >"$drive_c/windows/note.txt"
printf 'Niccol\xf2\r\n' >"$drive_c/windows/nnote.txt"  # in the ANSI code page
start
main=$(enter "Anna")
exit_by_menu "$main"
ended
record_is $'7\r\n' $'Niccolò\r\n'
[ "$(od -An -tx1 "$drive_c/windows/nnote.txt" | tr -d ' \n')" = 4e6963636f6cf20d0a ] || fail "the old file changed"

echo "on a screen of 144 dpi the window is laid out at one and a half times its size"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
start
main=$(enter "Anna")
geometry
[ "$client_width x $client_height" = "1220 x 785" ] || fail "the client area is $client_width x $client_height at 144 dpi"
exit_by_menu "$main"
ended
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1

echo "uninstalling removes what was installed and keeps the record"
wine 'C:\Program Files\Quintavo\uninstall.exe' /S
wineserver -w
[ ! -e "$installed" ] || fail "Program Files\\Quintavo is still there: $(ls -R "$installed")"
[ ! -e "$start_menu" ] || fail "the Start Menu shortcut is still there"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the entry among the installed apps is still there"
record_is $'7\r\n' $'Niccolò\r\n'

echo "installed, played, saved and uninstalled as expected"
