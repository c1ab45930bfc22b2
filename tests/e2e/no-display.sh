#!/usr/bin/env bash
# Started where no display can be opened, the program says so in one
# Italian line and ends with a non-zero status instead of aborting.
set -u
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$1" 2>&1)
status=$?
[ "$status" -ne 0 ] || { echo "FAIL: status 0"; exit 1; }
[ "$status" -lt 128 ] || { echo "FAIL: killed by signal $((status - 128))"; exit 1; }
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || { echo "FAIL: more than one line: $out"; exit 1; }
case "$out" in
    *"non riesco ad aprire lo schermo"*) echo "ok: $out" ;;
    *) echo "FAIL: unexpected message: $out"; exit 1 ;;
esac
