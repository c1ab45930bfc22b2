#include "game/MenuCommands.h"

#include "game/RuntimeText.h"

namespace quintavo {

// The counts come from the game state, not from the labels.
void MenuCommands::ShowCorrectCount() { platform_.messageBox("Esatte " + intToText(state_.CorrectCount)); }

void MenuCommands::ShowWrongCount() { platform_.messageBox("Errate " + intToText(state_.WrongCount)); }

void MenuCommands::ShowHelp() { platform_.messageBox(std::string(HelpText)); }

}  // namespace quintavo
