// Quintavo for Windows: a child hears a note and finds it on the piano.
#include <windows.h>
#include <objbase.h>

#include "records/LegacyRecord.h"
#include "shells/win32/Win32Platform.h"
#include "window/Program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // for WIC, which reads the pictures
    // A family's record from the program this one replaces, once.
    records::carryOverOldRecord(records::recordsFolderOnWindows(), records::windowsFolder());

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
