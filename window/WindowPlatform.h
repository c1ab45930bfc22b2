#pragma once
// The window's part of the platform, written once for every shell: the
// game's element operations on the shell's elements, each change told to
// the Controller; the boxes, each counted before the shell shows it; and
// the window built at the first touch of one of its elements, so that the
// name prompt, which comes before, opens without waiting for it. Until then
// Timer1 keeps the state it was given here.
#include <functional>
#include <optional>
#include <string>

#include "game/Platform.h"
#include "window/Controller.h"
#include "window/Microphone.h"
#include "window/Shell.h"

namespace window {

// A box as a shell shows it: its text, the same text as a screen reader
// says it, and its title (none: the application's name).
struct Box {
    enum Kind { Message, Warning, NamePrompt };
    Kind kind = Message;
    std::string text, spoken;
    std::optional<std::string> title;
};

// The platform gives the boxes, and the microphone for listening by ear.
class WindowPlatform : public quintavo::Platform, public Microphone {
public:
    // Builds the shell's window, whose events go to the Controller.
    using MakeShell = std::function<Shell&(Controller& controller)>;

    explicit WindowPlatform(MakeShell makeShell) : makeShell_(std::move(makeShell)) {
        controller_.connectMicrophone(*this, *this);
    }

    // The window, built now if it is not yet.
    Shell& shell();
    bool built() const { return shell_ != nullptr; }
    Controller& controller() { return controller_; }

    // Once the window is on the screen.
    virtual void windowShown() {}

    void messageBox(const std::string& prompt) final;
    void messageBox(const std::string& prompt, const std::string& title) final;
    void warningBox(const std::string& prompt) final;
    std::string inputBox(const std::string& prompt) final;

    void setTimer1Enabled(bool on) final;
    void setCommand1Enabled(bool on) final;
    bool command1Enabled() final;
    void setCommand1BackColor(quintavo::Rgb colour) final;
    void setKeyEnabled(std::int16_t key, bool on) final;
    bool keyEnabled(std::int16_t key) final;
    void setNoteHeadVisible(std::int16_t note, bool on) final;
    bool noteHeadVisible(std::int16_t note) final;
    void setLine6Visible(bool on) final;
    bool line6Visible() final;
    void setCaption(quintavo::Label label, const std::string& text) final;
    std::string caption(quintavo::Label label) final;
    void tileBackground() final;

protected:
    // The shell's own boxes, modal to the whole program; ticks go on while
    // one is open.
    virtual void showMessage(const Box& box) = 0;     // a Message or a Warning
    virtual std::string askText(const Box& box) = 0;  // the NamePrompt; empty on Cancel

private:
    // Shows a box through the shell's call, told to the Controller as it opens and as it closes.
    template <typename Show>
    auto shown(Box::Kind kind, const std::string& text, std::optional<std::string> title, Show show);
    void setEnabled(const layout::Element& element, bool on);
    void setVisible(const layout::Element& element, bool on);

    MakeShell makeShell_;
    Shell* shell_ = nullptr;
    Controller controller_;
    bool timer1Enabled_ = true;  // on from the window's creation; kept until it is built
};

}  // namespace window
