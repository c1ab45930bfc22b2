#!/usr/bin/env bash
# Builds the .deb, checks it with lintian, installs it with apt, starts the
# installed program under Xvfb until its name prompt appears, and removes it.
# It changes the machine's packages, so it runs only in CI, as root.
#
# usage: package-test.sh BUILD-DIR
set -euo pipefail
if [ "${CI:-}" != true ] || [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installs a package, so it runs only in CI as root"
    exit 77
fi
build=$1
work=$(mktemp -d)
xvfb=
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q quintavo >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
deb=$(ls "$work"/quintavo_*.deb)
lintian --fail-on error "$deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >/dev/null
[ -L /usr/bin/quintavo ] && [ -f "/usr/lib/x86_64-linux-gnu/quintavo/suoni/(note).wav" -o -f "/usr/lib/quintavo/suoni/(note).wav" ]

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" HOME="$work/home"
mkdir -p "$HOME"
quintavo &
pid=$!
timeout 30 xdotool search --sync --onlyvisible --name '^Quintavo$' >/dev/null
echo "the installed program shows its name prompt"
