#pragma once
// The sound player on a real output, the same cases on every output
// (PlayerOnADevice.cpp): a sound is heard whole, a new one cuts off the one
// still playing, a bad file after a sound silences it and the next file
// plays, and a request just as a sound ends plays at once and whole. Each
// test program that runs them gives its output's device, and what came of
// it: ALSA on the tests' clocked PCM (AlsaDevice.cpp), and the PulseAudio
// output (PulseDevice.cpp) and WASAPI under Wine
// (tests/windows/sound/WasapiDevice.cpp) on the null sink of a sound server
// of the tests' own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sound/SoundOutput.h"

class PlayerDevice {
public:
    // A stretch of samples the device was given and played without a pause.
    struct Run {
        double at;  // seconds from the device's making
        std::vector<std::int16_t> samples;
    };

    virtual ~PlayerDevice() = default;
    // What keeps the device from playing, if anything.
    virtual std::string missing() const { return {}; }
    // A new output on the device, for one player.
    virtual std::unique_ptr<sound::SoundOutput> output() = 0;
    // What the device sounded from its making on, `seconds` of it, once
    // there is that much: 16-bit mono at 44.1 kHz, silence where nothing
    // played. Read once the player has closed its device.
    virtual std::vector<std::int16_t> heard(double seconds) = 0;
    // Every run of what the device played, as it was given; nothing where a
    // sound server's mixer between the output and the recording changes the
    // samples and hides the runs.
    virtual std::optional<std::vector<Run>> runs() = 0;
};

// The device of this test program.
std::unique_ptr<PlayerDevice> makePlayerDevice();
