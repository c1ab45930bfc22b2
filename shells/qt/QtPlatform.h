#pragma once
// The platform as a Linux desktop gives it: Qt's boxes over the window
// Form1, the program's folder and the records folder by the XDG rules, the
// clock, and an end at once; the rest is the desktops' own
// (shells/desktop/DesktopPlatform.h).
#include <optional>

#include "shells/desktop/DesktopPlatform.h"
#include "shells/qt/Form1.h"

class QtPlatform : public desktop::DesktopPlatform {
public:
    // The window Form1, built at the first touch of one of its elements.
    QtPlatform();
    // The window built by `makeShell` instead.
    explicit QtPlatform(MakeShell makeShell);

    // The window, built now if it is not yet.
    Form1& form() { return static_cast<Form1&>(shell()); }

    std::string programFolder() override;
    std::string recordsDirectory() override;
    float timeOfDay() override;
    quintavo::CalendarDate today() override;

    // Ends the process at once. Record files are never left open between
    // operations, so there is nothing to flush but the standard streams.
    [[noreturn]] static void endNow(int status = 0);

    // $XDG_DATA_HOME/quintavo, or ~/.local/share/quintavo when XDG_DATA_HOME
    // is empty or relative.
    static std::string recordsDirectoryFor(const char* xdgDataHome, const std::string& home);

    // In Qt's settings of the user: $XDG_CONFIG_HOME/quintavo/quintavo.conf.
    bool listeningWasOn() override;
    void rememberListening(bool on) override;

protected:
    void showMessage(const window::Box& box) override;
    std::string askText(const window::Box& box) override;
    [[noreturn]] void endProgram() override { endNow(); }

private:
    QWidget* boxParent();
    std::optional<Form1> form_;
};
