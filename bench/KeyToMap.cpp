// Presses a key through XTest and prints how long, in ms, until the X
// server maps a window at least MIN_WIDTH x MIN_HEIGHT, told by its own
// MapNotify (Wine maps the windows it frames itself as override-redirect,
// so any window counts): "MS", or nothing after TIMEOUT_MS. For
// bench/windows-figures.sh: from the greeting's OK to the main window.
//
//   key_to_map KEYSYM MIN_WIDTH MIN_HEIGHT [TIMEOUT_MS]
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s KEYSYM MIN_WIDTH MIN_HEIGHT [TIMEOUT_MS]\n", argv[0]);
        return 2;
    }
    const KeySym symbol = XStringToKeysym(argv[1]);
    const int minWidth = std::atoi(argv[2]), minHeight = std::atoi(argv[3]);
    const double timeout = argc > 4 ? std::atof(argv[4]) : 5000;
    Display* display = XOpenDisplay(nullptr);
    if (!display || symbol == NoSymbol) return 1;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const KeyCode code = XKeysymToKeycode(display, symbol);
    const auto start = std::chrono::steady_clock::now();
    const auto since = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
    while (since() < timeout) {
        if (!XPending(display)) {
            pollfd wait{ConnectionNumber(display), POLLIN, 0};
            poll(&wait, 1, 10);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify) continue;
        XWindowAttributes shown{};
        if (XGetWindowAttributes(display, event.xmap.window, &shown) && shown.width >= minWidth &&
            shown.height >= minHeight) {
            std::printf("%.1f\n", since());
            XCloseDisplay(display);
            return 0;
        }
    }
    XCloseDisplay(display);
    return 1;
}
