#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, tier by
# tier: the Linux program's, once as is and once under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the Windows program's under Wine, the
# browser's page, and the record reader under libFuzzer. A tier named on the
# command line runs alone (--help lists them).
set -euo pipefail
cd "$(dirname "$0")"
tiers=(linux windows web fuzz)

usage() {
    cat <<'USAGE'
usage: ./test.sh [TIER...]

Builds with warnings as errors and runs the tests of each TIER named, in the
order given; with no TIER, all four in this order:

  linux    the Linux program's tests in build/checked, then under ASan and
           UBSan in build/sanitized
  windows  the Windows program cross-built with its tests in
           build/windows-checked, run under Wine
  web      the page (build/web-build) and the game's and the window's tests
           built by em++ (build/web-tests) and run under node, the
           conformance tests and the page played in headless Chromium and
           Firefox, then Orca reading the page in Firefox
  fuzz     the record reader under libFuzzer for a minute (build/fuzz)

Each tier installs the Debian packages it needs that are missing.
USAGE
}

for tier in "$@"; do
    case " ${tiers[*]} " in
    *" $tier "*) ;;
    *)
        [ "$tier" = --help ] || [ "$tier" = -h ] || { echo "test.sh: no tier called '$tier'" >&2; usage >&2; exit 2; }
        usage
        exit 0
        ;;
    esac
done

source scripts/packages.sh
jobs=$(nproc)
if [ $# -eq 0 ]; then
    scripts/need-packages.sh "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
        "${WINDOWS_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}"
fi

test_linux() {
    scripts/need-packages.sh "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    for variant in checked sanitized; do
        sanitize=OFF
        [ "$variant" = sanitized ] && sanitize=ON
        echo "== $variant build"
        cmake -S . -B "build/$variant" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DQUINTAVO_WERROR=ON -DQUINTAVO_SANITIZE=$sanitize >/dev/null
        cmake --build "build/$variant" -j "$jobs"
        echo "== $variant tests"
        ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            ctest --test-dir "build/$variant" --output-on-failure -j "$jobs" --timeout 600
    done
}

# The Windows program, cross-built with its tests, which run under Wine.
test_windows() {
    scripts/need-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
        "${WINDOWS_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}"
    echo "== windows build"
    ./windows.sh build/windows-checked -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTAVO_TESTS=ON -DQUINTAVO_WERROR=ON
    echo "== windows tests"
    ctest --test-dir build/windows-checked --output-on-failure -j "$jobs" --timeout 600
}

# The browser's page: the game's and the window's tests built by em++ and
# run under node, the window's conformance tests on the web shell's harness
# in headless Chromium, then the page played in headless Chromium and
# Firefox, and read by Orca in Firefox.
test_web() {
    echo "== web build"
    scripts/need-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
    command -v npm >/dev/null || scripts/need-packages.sh npm
    ./web.sh build/web-build -DQUINTAVO_WERROR=ON
    ./web.sh build/web-tests -DQUINTAVO_TESTS=ON -DQUINTAVO_WERROR=ON
    echo "== web tests"
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    ctest --test-dir build/web-tests --output-on-failure -j "$jobs" --timeout 600
    QUINTAVO_WEB_SITE="$PWD/build/web" node --test --test-timeout=300000 tests/web/
    # Orca reading the page in Firefox, listening by ear too; 77: its packages are missing.
    tests/web/orca.sh build/web build/tools/listen-corpus || [ $? -eq 77 ]
}

# The record reader under libFuzzer for a bounded time, from the kept corpus.
test_fuzz() {
    scripts/need-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    echo "== fuzzing the record reader"
    CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DQUINTAVO_FUZZ=ON -DQUINTAVO_WERROR=ON >/dev/null
    cmake --build build/fuzz -j "$jobs"
    corpus=$(mktemp -d)
    trap 'rm -rf "$corpus"' EXIT
    cp tests/fuzz/corpus/* "$corpus"/
    build/fuzz/record_fuzz -max_total_time=60 -max_len=200000 -print_final_stats=1 "$corpus" 2>&1 | tail -n 4
}

[ $# -gt 0 ] && tiers=("$@")
for tier in "${tiers[@]}"; do
    "test_$tier"
done
