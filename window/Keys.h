#pragma once
// The keys whose meaning is the window's rather than the focused control's,
// as every shell hands them to the Controller with the modifiers held. The
// Controller alone decides what a modified key does.
namespace window {

enum class Key {
    Tab,    // the next Tab stop in the designed order (with Shift, the one before)
    Left,   // on a key: the key below it in pitch, white or black; elsewhere nothing
    Right,  // on a key: the key above it
    Enter,  // clicks the focused button, else New sound, the default button
};

// The modifier keys held down with a key; `logo` is the Windows or
// Command key (a browser's Meta).
struct Modifiers {
    bool shift = false, control = false, alt = false, logo = false;
    bool operator==(const Modifiers&) const = default;
};

inline constexpr Modifiers NoModifiers{};
inline constexpr Modifiers Shift{.shift = true};

}  // namespace window
