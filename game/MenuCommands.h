#pragma once
// The menu entries that only show something: the two counters and the help.
#include "game/GameState.h"
#include "game/Platform.h"

namespace quintavo {

inline constexpr std::string_view HelpText =
    "Per iniziare a giocare clicca sul pulsante con la chiave di violino e poi suona sulla tastiera la nota "
    "ascoltata";

class MenuCommands {
public:
    MenuCommands(const GameState& state, Platform& platform) : state_(state), platform_(platform) {}

    void ShowCorrectCount();
    void ShowWrongCount();
    void ShowHelp();

private:
    const GameState& state_;
    Platform& platform_;
};

}  // namespace quintavo
