#pragma once
// The game's sound player: the sound player driving the desktop's sound
// system (see DesktopSoundOutput).
#include <memory>

#include "DesktopSoundOutput.h"
#include "SoundPlayer.h"

class SdlSoundPlayer : public sound::SoundPlayer {
public:
    explicit SdlSoundPlayer(sound::PlayerTiming timing = {})
        : SoundPlayer(std::make_unique<sound::DesktopSoundOutput>(), timing) {}
};
