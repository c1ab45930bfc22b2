#!/usr/bin/env bash
# The page in Firefox as a blind child hears it: the site served here,
# Firefox ESR on the same private desktop, buses, speech and Orca as the
# desktop program's tests/e2e/orca.sh, and the same short run played with
# the keyboard alone (tests/e2e/orca_play.py page), checked against what
# Orca says.
#
# With the listener's corpus, listening by ear is turned on too and a
# recorder's note played into a microphone of the test's
# (tests/e2e/microphone.sh), which Firefox hears as its loopback device.
#
# usage: orca.sh SITE [CORPUS_DIR]
set -euo pipefail
site=$(cd "$1" && pwd)
corpus=${2:-}
here="$(cd "$(dirname "$0")" && pwd)"
e2e="$here/../e2e"
python=/usr/bin/python3  # Debian's, which has pyatspi and Orca
launcher=/usr/libexec/at-spi-bus-launcher
program=firefox-esr

missing=
for tool in "$python" "$launcher" /usr/libexec/at-spi2-registryd /usr/lib/speech-dispatcher-modules/sd_espeak-ng; do
    [ -x "$tool" ] || missing+=" $tool"
done
for tool in dbus-launch dbus-send xdotool Xvfb metacity speech-dispatcher localedef firefox-esr node; do
    command -v "$tool" >/dev/null || missing+=" $tool"
done
[ -z "$missing" ] && ! "$python" -c 'import pyatspi, speechd, orca.debug' 2>/dev/null && missing+=" orca"
if [ -n "$missing" ]; then
    echo "SKIP: missing$missing (scripts/packages.sh)"
    exit 77
fi

source "$e2e/lib.sh"
source "$e2e/orca-session.sh"
note=()
if [ -n "$corpus" ]; then
    source "$e2e/microphone.sh"
    bus_pids+=("$pulse_server")
    "$e2e/corpus_note.py" "$corpus" recorder 73 "$work/do-diesis.wav"
    note=("$work/do-diesis.wav")
fi

node "$here/serve.js" "$site" >"$work/url" &
bus_pids+=($!)
for _ in $(seq 100); do [ -s "$work/url" ] && break; sleep 0.05; done
[ -s "$work/url" ] || fail "the site's server did not start"

# A profile of the test's own: no first-run pages, sound allowed, and the
# accessibility service on from the start.
mkdir -p "$work/profile"
cat >"$work/profile/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("media.autoplay.default", 0);
user_pref("accessibility.force_disabled", -1);
PREFS
# The microphone: the sound server's "mic", by the name Firefox gives it,
# its description in the server's language; no prompt.
if [ -n "$corpus" ]; then
    mic_name=$(LC_ALL=C pactl list sources | sed -n '/^\tName: mic$/,/^\tDescription: /s/^\tDescription: //p')
    [ -n "$mic_name" ] || fail "the sound server has no microphone"
    cat >>"$work/profile/user.js" <<PREFS
user_pref("media.navigator.streams.fake", false);
user_pref("media.navigator.permission.disabled", true);
user_pref("media.audio_loopback_dev", "$mic_name");
PREFS
fi

start_orca
firefox-esr --no-remote --profile "$work/profile" "$(cat "$work/url")" >"$work/stderr.firefox" 2>&1 &
pid=$!
status=0
timeout 300 "$python" "$e2e/orca_play.py" page "$work/orca.log" "${note[@]}" || status=$?
keep_log
[ "$status" -eq 0 ] || fail "Orca did not say what a child needs to hear in Firefox"
echo "Orca says what a child needs to hear in Firefox"
