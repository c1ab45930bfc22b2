#!/usr/bin/env bash
# Cross-builds the Windows program and its installer on Debian 12 (installs
# what it needs); leaves build/windows/Quintavo-<version>-setup.exe.
#
#   ./windows.sh [BUILD-DIR [CMAKE-OPTION...]]   (test.sh builds its own, with the tests)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/need-packages.sh "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
build=${1:-build/windows}
shift || true
tests=OFF
for option in "$@"; do [ "$option" = -DQUINTAVO_TESTS=ON ] && tests=ON; done

# The sounds and the pictures are rendered by tools that run here; for the
# tests, the listener's corpus too, whose notes the microphone is played.
render=() corpus=()
if [ "$tests" = ON ]; then
    render=(-DQUINTAVO_LISTEN_CORPUS_RENDER=ON)
    corpus=(-DQUINTAVO_LISTEN_CORPUS="$PWD/build/tools/listen-corpus")
fi
cmake -S . -B build/tools -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTAVO_TOOLS_ONLY=ON "${render[@]}" >/dev/null
cmake --build build/tools

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DQUINTAVO_TESTS=OFF -DQUINTAVO_RENDER_PICTURE="$PWD/build/tools/quintavo_render_picture" \
    -DQUINTAVO_RENDERED_SOUNDS="$PWD/build/tools/suoni" "${corpus[@]}" "$@" >/dev/null
cmake --build "$build"
