#pragma once
// What a toolkit does for the window, and all that it does: it makes the
// elements of the layout tables, paints them, delivers their events to the
// Controller and carries to its screen reader what the Controller says.
// Which operation an event runs, where the focus goes and what a screen
// reader is told are the Controller's, the same for every shell.
#include <optional>
#include <string>
#include <string_view>

#include "window/Focus.h"
#include "window/Layout.h"

namespace window {

// What a screen reader is told of an element: its name, its description,
// or both; what is missing stays the toolkit's own.
struct AccessibleText {
    std::optional<std::string> name, description;
    bool operator==(const AccessibleText&) const = default;
};

class Shell {
public:
    virtual ~Shell() = default;

    // The elements that the game changes.
    virtual void setEnabled(const layout::Element& element, bool on) = 0;
    virtual bool enabled(const layout::Element& element) const = 0;
    virtual void setVisible(const layout::Element& element, bool on) = 0;
    virtual bool visible(const layout::Element& element) const = 0;
    virtual void setFace(const layout::Element& button, layout::Rgb colour) = 0;
    // A label's caption as the game set it; a button's as designed.
    virtual void setCaption(const layout::Element& label, const std::string& text) = 0;
    virtual std::string caption(const layout::Element& element) const = 0;
    virtual void setTimer1Enabled(bool on) = 0;
    // A meter's level, from 0 to 1, as it shows and as a reader reads its value.
    virtual void setLevel(const layout::Element& meter, double level) = 0;
    // Shows a button pressed for layout::HeardKeyPressedMs, as a click would.
    virtual void showPressed(const layout::Element& button) = 0;
    // A checkable menu entry's check mark, which a reader reads as its state.
    virtual void setChecked(std::string_view entry, bool on) = 0;
    // Papers the surface with the clef tile that Picture1 holds.
    virtual void tileBackground() = 0;
    // Puts the window on the screen, centred.
    virtual void showWindow() = 0;

    // Gives a control the keyboard's focus; the shell reports each control
    // that gets it, so moved or otherwise, to Controller::focusArrived.
    // `byKeyboard`: a key of the player's moved it, and a toolkit that
    // shows the focus only to keyboard users shows it now.
    virtual void setFocus(const focus::Control& control, bool byKeyboard) = 0;

    // Carries an element's name or description to the screen reader.
    virtual void setAccessibleText(const layout::Element& element, const AccessibleText& text) = 0;
    // Has the screen reader say a notice at once, wherever the focus is.
    virtual void say(const std::string& notice) = 0;
};

}  // namespace window
