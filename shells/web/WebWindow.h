#pragma once
// The window as elements of the page: built from window/'s tables, each
// element by its key ("Command2(3)"), changed by the platform's element
// operations, and its names told to the screen reader.
#include <map>
#include <optional>
#include <string>

#include "window/Focus.h"
#include "window/Layout.h"

namespace web {

class WebWindow {
public:
    // Builds every element of the tables on the page, hidden until shown.
    WebWindow();

    void setEnabled(const layout::Element& element, bool on);
    bool enabled(const layout::Element& element) const;
    void setVisible(const layout::Element& element, bool on);
    bool visible(const layout::Element& element) const;
    void setFace(const layout::Element& button, layout::Rgb colour);
    void setCaption(const layout::Element& label, const std::string& text);
    std::string caption(const layout::Element& element) const;
    void tileBackground();
    void showWindow();

    std::optional<focus::Control> focused() const;
    void setFocus(const focus::Control& control);

    // Carries a name or a description to the screen reader.
    void tell(const layout::Element& element, const std::optional<std::string>& name,
              const std::optional<std::string>& description);
    void say(const std::string& notice);

private:
    struct State {
        bool enabled = true, visible = true;
        std::string caption;
    };
    State& state(const layout::Element& element);
    const State& state(const layout::Element& element) const;

    std::map<std::string, State> states_;
};

}  // namespace web
