#pragma once
// The window as elements of the page: built from window/'s tables, each
// element by its key ("Command2(3)"), changed as the Controller and the
// game say, its names and notices carried to the screen reader.
#include <map>
#include <optional>
#include <string>

#include "window/Shell.h"

namespace web {

class WebWindow : public window::Shell {
public:
    // Builds every element of the tables on the page, hidden until shown.
    WebWindow();

    void setEnabled(const layout::Element& element, bool on) override;
    bool enabled(const layout::Element& element) const override;
    void setVisible(const layout::Element& element, bool on) override;
    bool visible(const layout::Element& element) const override;
    void setFace(const layout::Element& button, layout::Rgb colour) override;
    void setCaption(const layout::Element& label, const std::string& text) override;
    std::string caption(const layout::Element& element) const override;
    void setTimer1Enabled(bool on) override;
    void setLevel(const layout::Element& meter, double level) override;
    void showPressed(const layout::Element& button) override;
    void setChecked(std::string_view entry, bool on) override;
    void tileBackground() override;
    void showWindow() override;

    void setFocus(const focus::Control& control, bool byKeyboard) override;

    void setAccessibleText(const layout::Element& element, const window::AccessibleText& text) override;
    void say(const std::string& notice) override;

private:
    struct State {
        bool enabled = true, visible = true;
        std::string caption;
        int percent = 0;  // a meter's level as shown
    };
    State& state(const layout::Element& element);
    const State& state(const layout::Element& element) const;

    std::map<std::string, State> states_;
};

}  // namespace web
