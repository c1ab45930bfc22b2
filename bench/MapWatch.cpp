// Starts a program and prints how long it took until its first window was
// mapped on the screen, told by the X server's own MapNotify event rather
// than by polling; the program is left running. Prints "MS PID".
// MAPWATCH_OVERRIDE_REDIRECT=1 counts override-redirect windows too, as
// Wine maps the windows it frames itself.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const bool anyWindow = std::getenv("MAPWATCH_OVERRIDE_REDIRECT") != nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const auto start = std::chrono::steady_clock::now();
    // The program's output goes elsewhere, so that a caller reading ours is not kept waiting.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[1], &actions, nullptr, argv + 1, environ) != 0) return 1;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify) continue;
        if (!event.xmap.override_redirect) break;
        // Wine maps the windows it frames itself as override-redirect, and
        // some of its own as 1 x 1 helpers that nobody sees.
        XWindowAttributes shown{};
        if (anyWindow && XGetWindowAttributes(display, event.xmap.window, &shown) && shown.width > 1 && shown.height > 1)
            break;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.1f %d\n", ms, pid);
    XCloseDisplay(display);
    return 0;
}
