#include "window/WindowPlatform.h"

#include "window/AccessibleNames.h"

namespace window {

using layout::NoIndex;

Shell& WindowPlatform::shell() {
    if (!shell_) {
        Shell& made = makeShell_(controller_);
        shell_ = &made;
        controller_.attach(made);
        made.setTimer1Enabled(timer1Enabled_);
        controller_.tellAll();
    }
    return *shell_;
}

template <typename Show>
auto WindowPlatform::shown(Box::Kind kind, const std::string& text, std::optional<std::string> title, Show show) {
    const Box box{kind, text, accessible::spokenText(text), std::move(title)};
    controller_.boxOpening();
    // Closed also when the program ends from inside the box, as a test's end does.
    struct Open {
        Controller& controller;
        ~Open() { controller.boxClosed(); }
    } open{controller_};
    return show(box);
}

void WindowPlatform::messageBox(const std::string& prompt) {
    shown(Box::Message, prompt, std::nullopt, [this](const Box& box) { showMessage(box); });
}
void WindowPlatform::messageBox(const std::string& prompt, const std::string& title) {
    shown(Box::Message, prompt, title, [this](const Box& box) { showMessage(box); });
}
void WindowPlatform::warningBox(const std::string& prompt) {
    shown(Box::Warning, prompt, std::nullopt, [this](const Box& box) { showMessage(box); });
}
std::string WindowPlatform::inputBox(const std::string& prompt) {
    return shown(Box::NamePrompt, prompt, std::nullopt, [this](const Box& box) { return askText(box); });
}

void WindowPlatform::setTimer1Enabled(bool on) {
    timer1Enabled_ = on;
    if (shell_) shell_->setTimer1Enabled(on);  // a window built later takes this state
}

void WindowPlatform::setEnabled(const layout::Element& element, bool on) {
    Shell& s = shell();
    if (!on) controller_.disabling(element);
    s.setEnabled(element, on);
}

void WindowPlatform::setVisible(const layout::Element& element, bool on) {
    shell().setVisible(element, on);
    controller_.changed(element.name);
}

void WindowPlatform::setCommand1Enabled(bool on) { setEnabled(layout::find("Command1"), on); }
bool WindowPlatform::command1Enabled() { return shell().enabled(layout::find("Command1")); }
void WindowPlatform::setCommand1BackColor(quintavo::Rgb colour) { shell().setFace(layout::find("Command1"), colour); }
void WindowPlatform::setKeyEnabled(std::int16_t key, bool on) { setEnabled(layout::find("Command2", key), on); }
bool WindowPlatform::keyEnabled(std::int16_t key) { return shell().enabled(layout::find("Command2", key)); }
void WindowPlatform::setNoteHeadVisible(std::int16_t note, bool on) { setVisible(layout::find("Shape1", note), on); }
bool WindowPlatform::noteHeadVisible(std::int16_t note) { return shell().visible(layout::find("Shape1", note)); }
void WindowPlatform::setLine6Visible(bool on) { setVisible(layout::find("Line6"), on); }
bool WindowPlatform::line6Visible() { return shell().visible(layout::find("Line6")); }

void WindowPlatform::setCaption(quintavo::Label label, const std::string& text) {
    const layout::Element& element = layout::find(layout::labelElement(label));
    Shell& s = shell();
    if (s.caption(element) == text) return;
    s.setCaption(element, text);
    controller_.changed(element.name);
}

std::string WindowPlatform::caption(quintavo::Label label) {
    return shell().caption(layout::find(layout::labelElement(label)));
}

void WindowPlatform::tileBackground() { shell().tileBackground(); }

}  // namespace window
