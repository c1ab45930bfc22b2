#pragma once
// The game's sound player: the sound player driving SDL2.
#include <memory>

#include "SdlSoundOutput.h"
#include "SoundPlayer.h"

class SdlSoundPlayer : public sound::SoundPlayer {
public:
    explicit SdlSoundPlayer(sound::PlayerTiming timing = {})
        : SoundPlayer(std::make_unique<sound::SdlSoundOutput>(), timing) {}
};
