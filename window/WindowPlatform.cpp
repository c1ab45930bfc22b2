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

Box WindowPlatform::box(Box::Kind kind, const std::string& text, std::optional<std::string> title) {
    controller_.boxOpening();
    return {kind, text, accessible::spokenText(text), std::move(title)};
}

void WindowPlatform::messageBox(const std::string& prompt) { showMessage(box(Box::Message, prompt)); }
void WindowPlatform::messageBox(const std::string& prompt, const std::string& title) {
    showMessage(box(Box::Message, prompt, title));
}
void WindowPlatform::warningBox(const std::string& prompt) { showMessage(box(Box::Warning, prompt)); }
std::string WindowPlatform::inputBox(const std::string& prompt) { return askText(box(Box::NamePrompt, prompt)); }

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
