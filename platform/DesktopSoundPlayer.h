#pragma once
// The game's sound player: the sound player driving the desktop's sound
// system (see DesktopSoundOutput).
#include <memory>

#include "DesktopSoundOutput.h"
#include "SoundPlayer.h"

class DesktopSoundPlayer : public sound::SoundPlayer {
public:
    explicit DesktopSoundPlayer(sound::PlayerTiming timing = {})
        : SoundPlayer(std::make_unique<sound::DesktopSoundOutput>(), timing) {}
};
