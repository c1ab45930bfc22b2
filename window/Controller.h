#pragma once
// What the window does, written once for every shell: a shell forwards its
// events here, and the Controller runs the event's operation, moves the
// focus, and tells the shell what its screen reader should hear. It knows
// the shell only as a Shell, and the game only by its operations.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "window/AccessibleNames.h"
#include "window/Events.h"
#include "window/Focus.h"
#include "window/Keys.h"
#include "window/Microphone.h"
#include "window/Shell.h"

namespace quintavo {
class Game;
class MenuCommands;
class Platform;
}  // namespace quintavo

namespace window {

class Controller {
public:
    // The shell's window, once it is built: no event comes before. The
    // focus goes to layout::FirstFocus when the window first becomes active.
    void attach(Shell& shell);

    // The run whose operations the events run; until then they run nothing.
    void connect(quintavo::Game& game, quintavo::MenuCommands& menu);

    // The platform's microphone, and its boxes, which tell of its failures.
    void connectMicrophone(Microphone& microphone, quintavo::Platform& boxes);

    // An event of the window: a button's click (with its index in its
    // control array), Timer1's tick, a menu entry's click, a note heard
    // (with its pitch class). It runs the operation its binding gives; once
    // an operation that opened a box is done, the focus goes where
    // focus::afterBox says.
    void handle(events::Source source, std::string_view element, int index = layout::NoIndex);

    // A key typed in the window, before the control with the focus gets it,
    // with the modifiers held. `repeat`: the key is held down and this is
    // the keyboard's repeat, which is no new press. True when the key was
    // the window's, and the control and the toolkit must not have it.
    bool key(Key key, Modifiers modifiers = NoModifiers, bool repeat = false);

    // A shell reports each time one of the window's controls gets the
    // keyboard's focus, whoever moved it there.
    void focusArrived(const focus::Control& control) { focused_ = control; }
    // The control that has the keyboard's focus; while a box or the menu
    // bar holds it, the control that had it last.
    std::optional<focus::Control> focused() const { return focused_; }

    // The platform tells each box it opens, and each that closes.
    void boxOpening();
    void boxClosed() { --openBoxes_; }

    // Listening by ear, on or off as its menu entry says. Once the window
    // is first on the screen it is as the last run left it.
    void listenAsLastTime();
    bool listening() const { return listening_; }
    // How loud the microphone hears, from 0 to 1, for the meter.
    void microphoneLevel(double level);
    // The microphone could not be opened, or stopped: listening goes off
    // and the player is told why, in Italian.
    void microphoneFailed(const std::string& reason);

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
    // What an element shows, as its names quote it.
    std::string shownText(const layout::Element& element) const;
    AccessibleText accessibleTextOf(const accessible::Entry& entry) const;
    // Hands the shell an element's name and description, if they changed.
    void retell(const accessible::Entry& entry);
    void moveFocus(bool backwards, std::optional<focus::Control> skip = std::nullopt);
    // Runs an operation, the window's or the game's; after one that opened
    // a box the focus goes where focus::afterBox says.
    void run(events::Operation operation, const std::function<void()>& body);
    void setListening(bool on);
    void heard(int pitchClass);
    void say(const std::string& notice);

    Shell* shell_ = nullptr;
    quintavo::Game* game_ = nullptr;
    quintavo::MenuCommands* menu_ = nullptr;
    Microphone* microphone_ = nullptr;
    quintavo::Platform* platform_ = nullptr;
    std::optional<focus::Control> focused_;
    int boxes_ = 0;           // boxes opened so far
    int openBoxes_ = 0;       // boxes open now
    bool listening_ = false;
    std::string heardNotice_;  // what a heard note says, joined to the notice its answer makes
    int running_ = 0;         // operations under way, one inside another's box
    bool focusLeft_ = false;  // an operation under way disabled the focused control
    bool keying_ = false;     // a key of the player's is being handled
    std::map<const accessible::Entry*, AccessibleText> toldTexts_;
    std::map<const accessible::Notice*, std::string> saidNotices_;
};

}  // namespace window
