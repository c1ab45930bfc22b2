#!/usr/bin/env bash
# Builds the game for the browser with Debian's Emscripten (installs what
# it needs): the site in build/web/ for any static server, and
# build/web/quintavo.html, the whole game in one file.
#
#   ./web.sh [BUILD-DIR [CMAKE-OPTION...]]   (test.sh builds the tests with -DQUINTAVO_TESTS=ON)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/need-packages.sh "${BUILD_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
build=${1:-build/web-build}
shift || true
tests=OFF
for option in "$@"; do [ "$option" = -DQUINTAVO_TESTS=ON ] && tests=ON; done

# Emscripten's tools need Debian's acorn, which a node from elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The sounds are rendered by a tool that runs here; for the tests, the listener's corpus too.
cmake -S . -B build/tools -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTAVO_TOOLS_ONLY=ON \
    -DQUINTAVO_LISTEN_CORPUS_RENDER=$tests >/dev/null
cmake --build build/tools

corpus=
[ "$tests" = ON ] && corpus="$PWD/build/tools/listen-corpus"
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTAVO_TESTS=OFF \
    -DQUINTAVO_RENDERED_SOUNDS="$PWD/build/tools/suoni" -DQUINTAVO_WEB_SITE="$PWD/build/web" \
    -DQUINTAVO_LISTEN_CORPUS="$corpus" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="node;--no-experimental-fetch" "$@" >/dev/null
cmake --build "$build"
[ "$tests" = ON ] || echo "The site is in build/web/ (open index.html from a server), the single file is build/web/quintavo.html"
