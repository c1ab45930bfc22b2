#pragma once
// One run of the game in a shell's window, started the same way on every
// desktop: the run's start before the window is first shown, then the
// window on the screen with the focus on New sound. What follows is the
// shell's event loop.
#include "game/Game.h"
#include "game/MenuCommands.h"
#include "window/WindowPlatform.h"

namespace window {

class Program {
public:
    explicit Program(WindowPlatform& platform) : platform_(platform), game(platform), menu(game.state, platform) {
        platform.controller().connect(game, menu);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void start() {
        game.run.StartRun();
        platform_.shell().showWindow();
        platform_.controller().setFocus({layout::FirstFocus});
        platform_.windowShown();
        platform_.controller().listenAsLastTime();
    }

private:
    WindowPlatform& platform_;

public:
    quintavo::Game game;
    quintavo::MenuCommands menu;
};

}  // namespace window
