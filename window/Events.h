#pragma once
// Which operation each event of the main window runs. A shell connects
// each row's event to `run` with that row's operation; a handler runs one
// operation and adds nothing of its own, and every other event runs nothing.
#include <cstdint>
#include <span>
#include <string_view>

namespace quintavo {
class Game;
class MenuCommands;
}  // namespace quintavo

namespace events {

enum class Source {
    Click,      // a button's click; every button of a control array passes its index
    Tick,       // Timer1's tick
    MenuClick,  // a menu entry's click
    Heard,      // a note the microphone heard held, passing its pitch class, 0 (do) to 11 (si)
};

enum class Operation {
    NewSound, KeyClicked, ReplayNote, CountdownTick, ShowCorrectCount, ShowWrongCount, ShowHelp, ExitRun,
    ToggleListening,  // the window's own, not the game's: listening by ear on or off
};

struct Binding {
    std::string_view element;  // an element of the layout, "Timer1", or a menu entry
    Source source;
    Operation operation;
};

inline constexpr std::string_view Timer1 = "Timer1";
// Where a heard note comes from.
inline constexpr std::string_view Microphone = "Microphone";
inline constexpr int Timer1Interval = 1000;  // milliseconds

inline constexpr Binding Bindings[] = {
    {"Command1", Source::Click, Operation::NewSound},
    {"Command2", Source::Click, Operation::KeyClicked},
    {"Command4", Source::Click, Operation::ReplayNote},
    {Timer1, Source::Tick, Operation::CountdownTick},
    {"ripeti", Source::MenuClick, Operation::ReplayNote},
    {"esatte", Source::MenuClick, Operation::ShowCorrectCount},
    {"sbagliate", Source::MenuClick, Operation::ShowWrongCount},
    {"help", Source::MenuClick, Operation::ShowHelp},
    {"exit", Source::MenuClick, Operation::ExitRun},
    {"ascolta", Source::MenuClick, Operation::ToggleListening},
    // The key that the note names is clicked (window/Listening.h).
    {Microphone, Source::Heard, Operation::KeyClicked},
};

// Runs one of the game's operations; `index` is the clicked key's, for KeyClicked.
void run(Operation operation, quintavo::Game& game, quintavo::MenuCommands& menu, std::int16_t index = 0);

}  // namespace events
