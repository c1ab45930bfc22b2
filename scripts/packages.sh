# Debian 12 packages, by what needs them.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libpulse-dev
    libasound2-dev
    libfluidsynth-dev musescore-general-soundfont-small)  # these two render the sounds, at build time only
# The Windows program and its installer, cross-built (windows.sh), and Wine to test them.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix nsis)
WINDOWS_TEST_PACKAGES=(wine wine64 pulseaudio pulseaudio-utils  # a null sink for the sound tests
    pipewire pipewire-pulse wireplumber dbus-x11)  # and one of PipeWire
RUN_PACKAGES=(qt6-translations-l10n qt6-qpa-plugins fonts-liberation2)
TEST_PACKAGES=(libgtest-dev libx11-dev xvfb xauth xdotool clang-14 libclang-rt-14-dev
    appstream desktop-file-utils dpkg-dev lintian pulseaudio pulseaudio-utils xclip x11-xserver-utils libxtst-dev
    at-spi2-core python3-pyatspi dbus-x11
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng metacity locales)
# The browser's page (web.sh): Emscripten and node; npm comes with some
# nodes and is a package of its own with Debian's (web test step of test.sh).
WEB_PACKAGES=(emscripten nodejs)
WEB_TEST_PACKAGES=(chromium firefox-esr)
# Benchmarks run by hand: aubio's pitch methods, the yardstick of bench/listen-figures.sh.
BENCH_PACKAGES=(aubio-tools)
