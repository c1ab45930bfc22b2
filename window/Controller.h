#pragma once
// What the window does, written once for every shell: a shell forwards its
// events here, and the Controller runs the event's operation, moves the
// focus, and tells the shell what its screen reader should hear. It knows
// the shell only as a Shell, and the game only by its operations.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "window/AccessibleNames.h"
#include "window/Events.h"
#include "window/Focus.h"
#include "window/Shell.h"

namespace quintavo {
class Game;
class MenuCommands;
}  // namespace quintavo

namespace window {

// The keys whose meaning is the window's rather than the focused control's.
enum class Key {
    Tab,      // the next Tab stop in the designed order, round again after the last
    BackTab,  // Shift+Tab, the one before
    Left,     // on a key: the key below it in pitch, white or black; elsewhere nothing
    Right,    // on a key: the key above it
    Enter,    // clicks the focused button, else New sound, the default button
};

class Controller {
public:
    // The shell's window, once it is built: no event comes before.
    void attach(Shell& shell) { shell_ = &shell; }

    // The run whose operations the events run; until then they run nothing.
    void connect(quintavo::Game& game, quintavo::MenuCommands& menu);

    // An event of the window: a button's click (with its index in its
    // control array), Timer1's tick, a menu entry's click. It runs the
    // operation its binding gives; once an operation that opened a box is
    // done, the focus goes where focus::afterBox says.
    void handle(events::Source source, std::string_view element, int index = layout::NoIndex);

    // A key typed in the window, before the control with the focus gets it.
    // `repeat`: the key is held down and this is the keyboard's repeat,
    // which is no new press. True when the key was the window's.
    bool key(Key key, bool repeat = false);

    // The platform tells each box it opens.
    void boxOpening() { ++boxes_; }

    // Before an element is disabled: a disabled control cannot keep the
    // focus, which goes on to the next Tab stop; when an operation disables
    // it, once the operation is done.
    void disabling(const layout::Element& element);
    // After what an element shows has changed (a caption, a note head shown
    // or hidden): the names that quote it and its notice, if it has one.
    void changed(std::string_view element);
    // Tells every name and description as they stand, for a shell just built.
    void tellAll();

    // Enabled, on view and a Tab stop.
    bool usable(const focus::Control& control) const;
    void setFocus(const focus::Control& control);

private:
    std::string shows(const layout::Element& element) const;
    Told told(const accessible::Entry& entry) const;
    void tell(const accessible::Entry& entry);
    void moveFocus(bool backwards, std::optional<focus::Control> skip = std::nullopt);

    Shell* shell_ = nullptr;
    quintavo::Game* game_ = nullptr;
    quintavo::MenuCommands* menu_ = nullptr;
    int boxes_ = 0;
    int running_ = 0;         // operations under way, one inside another's box
    bool focusLeft_ = false;  // an operation under way disabled the focused control
    bool keying_ = false;     // a key of the player's is being handled
    std::map<const accessible::Entry*, Told> told_;
    std::map<const accessible::Notice*, std::string> said_;
};

}  // namespace window
