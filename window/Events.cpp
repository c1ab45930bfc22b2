#include "window/Events.h"

#include "game/Game.h"
#include "game/MenuCommands.h"

namespace events {

void run(Operation operation, quintavo::Game& game, quintavo::MenuCommands& menu, std::int16_t index) {
    switch (operation) {
        case Operation::NewSound: game.quiz.NewSound(); break;
        case Operation::KeyClicked: game.quiz.KeyClicked(index); break;
        case Operation::ReplayNote: game.quiz.ReplayNote(); break;
        case Operation::CountdownTick: game.countdown.CountdownTick(); break;
        case Operation::ShowCorrectCount: menu.ShowCorrectCount(); break;
        case Operation::ShowWrongCount: menu.ShowWrongCount(); break;
        case Operation::ShowHelp: menu.ShowHelp(); break;
        case Operation::ExitRun: game.run.ExitRun(); break;
        case Operation::ToggleListening: break;  // the Controller's
    }
}

}  // namespace events
