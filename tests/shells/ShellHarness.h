#pragma once
// A shell's window under its toolkit's own test harness, as the window's
// conformance tests meet it: the player's clicks and keys go in through the
// toolkit, and what comes out is read off the toolkit as a screen reader or
// the player would. Each shell's tests give one (makeHarness).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/shells/RecordingPlatform.h"
#include "window/Controller.h"
#include "window/Program.h"

namespace shells::test {

class ShellHarness {
public:
    virtual ~ShellHarness() = default;

    // The shell's platform, its boxes and sounds recorded, and the run on it.
    virtual window::WindowPlatform& platform() = 0;
    virtual Recorded& recorded() = 0;

    // The player's doings, through the toolkit.
    virtual void click(const focus::Control& button) = 0;  // the mouse's left button
    virtual void clickMenu(std::string_view entry) = 0;
    // A key typed on the control with the focus, with the modifiers held;
    // `held`: the keyboard's repeats of a key held down follow, as many as
    // `held` says.
    virtual void press(window::Key key, window::Modifiers modifiers, int held) = 0;
    void press(window::Key key, int held = 0) { press(key, window::NoModifiers, held); }
    void press(window::Key key, window::Modifiers modifiers) { press(key, modifiers, 0); }
    virtual void pressSpace(int held = 0) = 0;  // the toolkit's own key of a button
    virtual void tick() = 0;  // Timer1's tick, as the toolkit delivers it
    // What the microphone hears, as the shell's microphone delivers it to
    // the window: a note held, by its pitch class; the level; a failure.
    virtual void hear(int pitchClass) = 0;
    virtual void hearLevel(double level) = 0;
    virtual void microphoneFails(const std::string& reason) = 0;

    // What the toolkit shows.
    virtual std::optional<focus::Control> focus() = 0;
    virtual bool enabled(const focus::Control& control) = 0;
    virtual std::string name(const layout::Element& element) = 0;  // as a screen reader reads it
    virtual std::string description(const layout::Element& element) = 0;
    virtual std::vector<std::string> notices() = 0;  // said so far, as a screen reader heard them
    virtual bool checked(std::string_view entry) = 0;  // a menu entry's state, as a screen reader reads it
    // The meter's value in percent as a screen reader reads it; none while it is hidden.
    virtual std::optional<int> meterValue() = 0;
    virtual bool shownPressed(const focus::Control& button) = 0;  // as the player sees it now
    // Where the toolkit put an element, in pixels of the window's client
    // area; an element of the staff too, inside it.
    virtual layout::Rect place(const layout::Element& element) = 0;
    // The element that a click at a point of the client area reaches: the
    // one on top; the staff for a point on its lines and heads; none for
    // the bare ground. (A focus::Control names any element.)
    virtual std::optional<focus::Control> elementAt(int x, int y) = 0;
};

std::unique_ptr<ShellHarness> makeHarness();

}  // namespace shells::test
