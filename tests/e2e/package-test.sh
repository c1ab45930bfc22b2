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
program=quintavo
source "$(dirname "$0")/lib.sh"
extra_cleanup() { DEBIAN_FRONTEND=noninteractive apt-get remove -y -q quintavo >/dev/null 2>&1 || true; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
deb=$(ls "$work"/quintavo_*.deb)
lintian --fail-on error "$deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >/dev/null
[ -L /usr/bin/quintavo ] && [ -f "/usr/lib/quintavo/suoni/(note).wav" ] || fail "the installed files are not in place"
start
wait_for "$BOX" >/dev/null
echo "the installed program shows its name prompt"
