# A private D-Bus session and AT-SPI accessibility bus for the end-to-end
# tests that read the program as a screen reader does; sourced after lib.sh,
# with $launcher set. Processes the test starts on them go into bus_pids
# (ended with SIGTERM) or stubborn_pids (SIGKILL), and are ended by their id.
bus_pids=()
stubborn_pids=()
extra_cleanup() {
    local registry
    for p in "${stubborn_pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
    registry=$(a11y_call org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry 2>/dev/null |
        awk '/uint32/ {print $2}') || true
    [ -n "${launcher_pid:-}" ] && bus_pids+=($(pgrep -P "$launcher_pid" || true) "$launcher_pid")
    for p in $registry "${bus_pids[@]}" ${DBUS_SESSION_BUS_PID:-}; do kill "$p" 2>/dev/null || true; done
}
a11y_call() {
    dbus-send --bus="$a11y_address" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "$@"
}
unset DBUS_SESSION_BUS_ADDRESS DBUS_SESSION_BUS_PID AT_SPI_BUS_ADDRESS
eval "$(dbus-launch --sh-syntax --exit-with-x11)"  # ends with Xvfb, should this script be killed
[ -n "${DBUS_SESSION_BUS_PID:-}" ] || fail "dbus-launch started no session bus"
"$launcher" --launch-immediately --a11y=1 >"$work/launcher" 2>&1 &
launcher_pid=$!
a11y_address=
for _ in $(seq 200); do
    a11y_address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') && [ -n "$a11y_address" ] && break
    sleep 0.05
done
[ -n "$a11y_address" ] || fail "the accessibility bus did not start: $(cat "$work/launcher")"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
