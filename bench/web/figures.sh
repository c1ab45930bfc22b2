#!/usr/bin/env bash
# The page's figures (never a test): its sizes, then figures.mjs in headless
# Chromium and Firefox with a private PulseAudio and its null sink.
#
#   bench/web/figures.sh [SITE [ROUNDS]]     (SITE: build/web, from ./web.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$(cd "${1:-$here/../../build/web}" && pwd)
rounds=${2:-20}

size() { printf '%7d B, %6d B gzipped' "$(stat -c %s "$1")" "$(gzip -9c "$1" | wc -c)"; }
echo "sizes:"
echo "  quintavo.wasm  $(size "$site/quintavo.wasm")"
echo "  quintavo.js    $(size "$site/quintavo.js")"
echo "  wasm and JS    $(( $(gzip -9c "$site/quintavo.wasm" | wc -c) + $(gzip -9c "$site/quintavo.js" | wc -c) )) B gzipped"
echo "  the site       $(du -sb "$site" --exclude=quintavo.html | cut -f1) B in $(find "$site" -type f ! -name quintavo.html | wc -l) files"
echo "  quintavo.html  $(size "$site/quintavo.html")"

sound=$(mktemp -d)
trap '"$here/../sound-server.sh" stop "$sound"; rm -rf "$sound"' EXIT
eval "$("$here/../sound-server.sh" start pulseaudio "$sound")"
cd "$here/../../tests/web"
[ -d node_modules ] || PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
node "$here/figures.mjs" "$site" "$rounds"
