// Prints the file names of the modules loaded into the process that owns the
// first window with the given title, one a line, in lower case: the
// end-to-end test reads what the game has loaded by the time its name
// prompt is on the screen.
//
// usage: loaded_modules TITLE
#include <windows.h>

#include <tlhelp32.h>

#include <cctype>
#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    HWND window = FindWindowW(nullptr, argv[1]);
    DWORD process = 0;
    if (!window || !GetWindowThreadProcessId(window, &process)) return 1;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
    if (snapshot == INVALID_HANDLE_VALUE) return 1;
    MODULEENTRY32W module{};
    module.dwSize = sizeof module;
    int listed = 0;
    for (BOOL more = Module32FirstW(snapshot, &module); more; more = Module32NextW(snapshot, &module), ++listed) {
        for (const wchar_t* c = module.szModule; *c; ++c)
            std::putchar(*c < 128 ? std::tolower(static_cast<unsigned char>(*c)) : '?');
        std::putchar('\n');
    }
    CloseHandle(snapshot);
    return listed > 0 ? 0 : 1;
}
