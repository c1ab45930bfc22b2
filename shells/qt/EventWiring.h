#pragma once
// Connects the Qt window's events to the operations that the event table
// gives them.
class Form1;
namespace quintavo {
class Game;
class MenuCommands;
}  // namespace quintavo

void connectEvents(Form1& form, quintavo::Game& game, quintavo::MenuCommands& menu);
