// Quintavo for Windows: a child hears a note and finds it on the piano.
#include <windows.h>
#include <objbase.h>

#include "game/Game.h"
#include "game/MenuCommands.h"
#include "records/LegacyRecord.h"
#include "shells/win32/Win32Platform.h"
#include "window/Events.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // for WIC, which reads the pictures
    // A family's record from the program this one replaces, once.
    records::carryOverOldRecord(records::recordsFolderOnWindows(), records::windowsFolder());

    quintavo::Game* running = nullptr;
    quintavo::MenuCommands* menu = nullptr;
    Win32Platform platform([&](MainWindow& window) {
        window.onEvent = [&](events::Operation operation, std::int16_t index) {
            events::run(operation, *running, *menu, index);
        };
        window.onClose = [] { ExitProcess(0); };  // no farewell, nothing written
    });
    quintavo::Game game(platform);
    quintavo::MenuCommands commands(game.state, platform);
    running = &game;
    menu = &commands;

    game.run.StartRun();  // before the window is first shown
    MainWindow& window = platform.window();
    window.show();
    platform.preloadSound();  // so the first click sounds as soon as any other

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.handleKey(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    ExitProcess(0);
}
