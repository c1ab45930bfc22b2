#!/usr/bin/env bash
# The installer and the uninstaller as a family runs them, under Wine, page
# by page with the keyboard: where the Start Menu's shortcut starts the game,
# the size in the installed apps, installing and uninstalling while the game
# is open (in Italian, with Riprova; and with /S), an uninstallation stopped
# by a file in use and run again, and a clean one, after which nothing is
# left of Quintavo but the record in %APPDATA%\Quintavo, nor in Temp.
#
# usage: install.sh SETUP.exe TOOLS-DIR (shortcut_folder, window_texts, hold_file)
set -euo pipefail
setup=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tools=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib.sh"
temp="$drive_c/users/$(id -un)/Temp"
shortcut='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Quintavo.lnk'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quintavo'
# The titles of the wizards and of their boxes begin so.
SETUP='Installazione di Quintavo'
UNINSTALL='Disinstallazione di Quintavo'

# What the visible windows whose title begins with $1 show: "TITLE<tab>TEXT" lines.
texts() { wine "$tools/window_texts.exe" "$1" 2>/dev/null | tr -d '\r'; }

# Waits until a window whose title begins with $1 shows a text matching $2;
# prints its X id.
wait_text() {
    local title
    for _ in $(seq 150); do
        title=$(texts "$1" | grep -E -m 1 -- $'\t'".*$2" | cut -f 1 || true)
        if [ -n "$title" ]; then
            xdotool search --onlyvisible --name "^$title\$" | head -n 1
            return 0
        fi
        sleep 0.2
    done
    fail "no window '$1' showing '$2'; they show: $(texts "$1" | cut -f 2 | tr '\n' '|')"
}

# A key for the window $1, brought to the front first by a click on its
# title bar, as the game or another box may have been in front of it.
press() {
    xdotool mousemove --window "$1" 60 8 click 1
    sleep 0.2
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key "$2"
}

# Waits for a text matching $2 in a window whose title begins with $1, then
# presses $3 there; a failure to wait stops the test here, not in a subshell.
at() {
    local window
    window=$(wait_text "$1" "$2")
    press "$window" "$3"
}

# Whether a program of this prefix runs from the installed folder.
game_running() {
    local pid
    for pid in $(pgrep -f 'Program Files.Quintavo.quintavo\.exe' || true); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && return 0
    done
    return 1
}

# The game as a family starts it, from the Start Menu; prints its main window.
start_game() {
    wine start "$shortcut" 2>>"$work/stderr"
    enter "Anna"
}
close_game() {
    press "$1" alt+F4
    for _ in $(seq 100); do game_running || return 0; sleep 0.1; done
    fail "the game did not end"
}

# Every file and folder of the prefix but Wine's own, which change as it runs.
prefix_files() { (cd "$drive_c" && find . -path ./windows -prune -o -print | sort); }

# The uninstaller that runs is a copy in Temp, which removes itself a moment
# after it ends: Temp holds nothing once it has gone.
temp_emptied() {
    for _ in $(seq 100); do
        [ -z "$(ls -A "$temp")" ] && return 0
        sleep 0.2
    done
    fail "Temp still holds $(ls -A "$temp")"
}

still_installed() {
    for file in quintavo.exe uninstall.exe suoni/1.wav "suoni/(note).wav"; do
        [ -f "$installed/$file" ] || fail "$1, $file is gone"
    done
    [ -f "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quintavo.lnk" ] || fail "$1, the shortcut is gone"
    wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 || fail "$1, the entry in the installed apps is gone"
}

mkdir -p "$temp"
before=$(prefix_files)

echo "installed page by page; the installer, which runs as administrator, does not start the game"
wine "$setup" &
installer=$!
at "$SETUP" 'il gioco per allenare' Return  # Benvenuto: Avanti
at "$SETUP" 'Program Files.Quintavo' Return  # Cartella: Installa
at "$SETUP" 'apri il menu Start' Return  # Fine
wait "$installer" || fail "the installer ended with status $?"
! game_running || fail "the installer started the game"
[ -z "$(ls -A "$temp")" ] || fail "the installer left $(ls -A "$temp") in Temp"

echo "the shortcut starts the game in its own folder"
folder=$(wine "$tools/shortcut_folder.exe" "$shortcut" | tr -d '\r')
[ "$folder" = 'C:\Program Files\Quintavo' ] || fail "the shortcut starts the game in '$folder'"

echo "the installed apps show the size of what was installed"
size=$(wine reg query "$uninstall_key" /v EstimatedSize 2>/dev/null | tr -d '\r' | awk '/EstimatedSize/ { print $3 }' || true)
[ -n "$size" ] || fail "the installed apps show no size"
size=$((size))
bytes=$(find "$installed" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
[ "$size" -ge $((bytes / 1024)) ] && [ "$size" -le $((bytes / 1024 + 16)) ] ||
    fail "EstimatedSize is ${size} KiB for $bytes bytes"

echo "installing over the open game asks, in Italian, to close it, and goes on after Riprova"
main=$(start_game)
touch -d 2001-01-01 "$installed/suoni/1.wav"
wine "$setup" &
installer=$!
at "$SETUP" 'il gioco per allenare' Return
at "$SETUP" 'Program Files.Quintavo' Return
box=$(wait_text "$SETUP" 'Quintavo è aperto')
texts "$SETUP" | grep -q 'Chiudi Quintavo, poi premi Riprova' || fail "the box says: $(texts "$SETUP" | cut -f 2 | tr '\n' '|')"
! texts "$SETUP" | grep -qi 'errore' || fail "the box speaks of an error: $(texts "$SETUP" | cut -f 2 | tr '\n' '|')"
[ "$(stat -c %Y "$installed/suoni/1.wav")" -lt 1000000000 ] || fail "the sounds were written while the game was open"
close_game "$main"
press "$box" Return  # Riprova
at "$SETUP" 'apri il menu Start' Return
wait "$installer" || fail "the installer ended with status $? after Riprova"
[ "$(stat -c %Y "$installed/suoni/1.wav")" -gt 1000000000 ] || fail "Riprova did not install the sounds"

echo "installing silently over the open game changes nothing and ends with status 2"
main=$(start_game)
touch -d 2001-01-01 "$installed/suoni/1.wav"
status=0
wine "$setup" /S || status=$?
[ "$status" -eq 2 ] || fail "the silent installer ended with status $status over the open game"
[ "$(stat -c %Y "$installed/suoni/1.wav")" -lt 1000000000 ] || fail "the silent installer wrote the sounds while the game was open"

echo "uninstalling while the game is open asks to close it; Annulla keeps it all installed"
wine "$installed/uninstall.exe"
at "$UNINSTALL" 'Rimozione da' Return  # Disinstalla
box=$(wait_text "$UNINSTALL" 'Quintavo è aperto')
texts "$UNINSTALL" | grep -q 'poi premi Riprova per disinstallarlo' || fail "the box says: $(texts "$UNINSTALL" | cut -f 2 | tr '\n' '|')"
press "$box" Escape  # Annulla
at "$UNINSTALL" 'non è stato tolto nulla' Return
temp_emptied
still_installed "after Annulla"

echo "uninstalling silently while the game is open keeps it all installed"
wine "$installed/uninstall.exe" /S
temp_emptied
still_installed "after a silent uninstallation over the open game"
close_game "$main"

echo "a sound held open by another program: the uninstaller says files remain, and a second run ends the work"
wine "$tools/hold_file.exe" 'C:\Program Files\Quintavo\suoni\1.wav' >"$work/held" &
holder=$!
for _ in $(seq 100); do grep -q held "$work/held" && break; sleep 0.1; done
grep -q held "$work/held" || fail "the sound could not be held open"
wine "$installed/uninstall.exe"
at "$UNINSTALL" 'Rimozione da' Return
box=$(wait_text "$UNINSTALL" 'non è stato disinstallato del tutto')
press "$box" Return
page=$(wait_text "$UNINSTALL" 'Disinstallazione interrotta')
! texts "$UNINSTALL" | grep -q 'completata' || fail "the uninstaller says it completed: $(texts "$UNINSTALL" | cut -f 2 | tr '\n' '|')"
press "$page" Return
temp_emptied
[ -f "$installed/suoni/1.wav" ] && [ -f "$installed/uninstall.exe" ] || fail "the files to run it again are gone"
wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the entry in the installed apps is gone, with files left"
kill "$holder"
wait "$holder" 2>/dev/null || true

echo "uninstalled from the installed apps' entry: nothing is left but the record"
[ -f "$records/note.txt" ] || fail "the game kept no record in %APPDATA%\\Quintavo"
record=$(od -An -c "$records/note.txt")
command=$(wine reg query "$uninstall_key" /v UninstallString | tr -d '\r' | sed -n 's/.*REG_SZ *"\(.*\)"$/\1/p')
wine "$command"
at "$UNINSTALL" 'Rimozione da' Return
at "$UNINSTALL" 'completata' Return
temp_emptied
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the entry in the installed apps is still there"
[ "$(od -An -c "$records/note.txt")" = "$record" ] || fail "the record changed"
left=$(comm -13 <(echo "$before") <(prefix_files) | grep -v "^\./users/$(id -un)/AppData/Roaming/Quintavo" || true)
[ -z "$left" ] || fail "left behind: $left"

echo "installed, refused while the game was open, and uninstalled, with nothing left behind"
