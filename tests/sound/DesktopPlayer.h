#pragma once
// The game's sound player on the desktop's sound system, as the program has
// it: the modules beside this program, as beside the game.
#include <memory>

#include "sound/ModuleOutputs.h"
#include "sound/SoundPlayer.h"

struct DesktopPlayer : sound::SoundPlayer {
    explicit DesktopPlayer(sound::PlayerTiming timing = {})
        : SoundPlayer(std::make_unique<sound::ModuleOutputs>(), timing) {}
};
