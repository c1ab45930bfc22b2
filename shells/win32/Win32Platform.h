#pragma once
// The platform as Windows gives it: the desktop's boxes and a name prompt
// of the program's own over the window MainWindow, the program's folder,
// the records folder in %APPDATA%\Quintavo, the clock, the choice of
// listening in the registry, and an end at once; the rest is the desktops'
// own (shells/desktop/DesktopPlatform.h), with the sound player on a WASAPI
// stream and the microphone on a WASAPI capture stream, whose answers reach
// the window through its message queue (PostedCalls).
#include <memory>
#include <optional>

#include "shells/desktop/DesktopPlatform.h"
#include "shells/win32/MainWindow.h"
#include "shells/win32/PostedCalls.h"

class Win32Platform : public desktop::DesktopPlatform {
public:
    // The window MainWindow, built at the first touch of one of its elements:
    // after the name prompt, which opens at once.
    Win32Platform();
    // The window built by `makeShell` instead.
    explicit Win32Platform(MakeShell makeShell);

    // The window, built now if it is not yet.
    MainWindow& window() { return static_cast<MainWindow&>(shell()); }

    std::string programFolder() override;
    // %APPDATA%\Quintavo, the old program's record carried into it at the first call.
    std::string recordsDirectory() override;
    float timeOfDay() override;
    quintavo::CalendarDate today() override;

    // In HKEY_CURRENT_USER\Software\Quintavo, value "Ascolto" (a DWORD, 1 for on).
    bool listeningWasOn() override;
    void rememberListening(bool on) override;

    // The application's title, which untitled boxes show.
    static constexpr const char* ApplicationName = "Quintavo";

protected:
    void showMessage(const window::Box& box) override;
    std::string askText(const window::Box& box) override;
    [[noreturn]] void endProgram() override;

private:
    // Made before the desktop's platform, which posts through it.
    explicit Win32Platform(MakeShell makeShell, std::shared_ptr<PostedCalls> calls);

    HWND boxOwner();
    std::optional<MainWindow> window_;
    bool oldRecordLookedFor_ = false;
};
