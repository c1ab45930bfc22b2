// Quintavo for Windows: a child hears a note and finds it on the piano.
#include <windows.h>

#include "shells/win32/Win32Platform.h"
#include "window/Program.h"

// Nothing comes before the name prompt, which the run's start opens: COM,
// the old program's record, the pictures and the sound wait until they are
// needed after it (Win32Platform).
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    Win32Platform platform;
    window::Program program(platform);
    program.start();

    MainWindow& window = platform.window();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.handleKey(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    ExitProcess(0);
}
