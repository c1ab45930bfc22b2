#pragma once
// Which operation each event of the main window runs. A handler runs one
// operation and adds nothing of its own; every other event runs nothing.
class Form1;
namespace quintavo {
class Game;
class MenuCommands;
}  // namespace quintavo

void connectEvents(Form1& form, quintavo::Game& game, quintavo::MenuCommands& menu);
