#pragma once
// The game's sound player on the desktop's sound system, as the program has it.
#include <memory>

#include "sound/DesktopSoundOutput.h"
#include "sound/SoundPlayer.h"

struct DesktopPlayer : sound::SoundPlayer {
    explicit DesktopPlayer(sound::PlayerTiming timing = {})
        : SoundPlayer(std::make_unique<sound::DesktopSoundOutput>(), timing) {}
};
