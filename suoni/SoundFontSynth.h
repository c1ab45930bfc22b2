// One FluidSynth synthesiser with one SoundFont, used offline: it renders a
// few notes of one instrument into a buffer, with every key retuned as asked.
// No audio driver and no threads, so the same notes give the same samples on
// every run.
#pragma once

#include <fluidsynth.h>

#include <array>
#include <string>
#include <vector>

namespace suoni {

struct Note {
    int key;            // MIDI key number
    int velocity;       // 1..127
    double onSeconds;   // when the key goes down
    double offSeconds;  // when it is let go
};

// The pitch of every MIDI key in cents above C-1, as FluidSynth's key tuning
// takes it. FluidSynth 2.3 sounds a pitch truncated to whole cents.
using KeyTuning = std::array<double, 128>;
KeyTuning equalTemperament();

class SoundFontSynth {
public:
    // Throws std::runtime_error, with FluidSynth's own messages, when the SoundFont cannot be loaded.
    SoundFontSynth(const std::string& soundFont, int sampleRate);
    ~SoundFontSynth();
    SoundFontSynth(const SoundFontSynth&) = delete;
    SoundFontSynth& operator=(const SoundFontSynth&) = delete;

    // Mono (the two channels' mean), 1.0 at full scale, from a freshly reset synthesiser.
    // Throws std::runtime_error when the SoundFont has no such program in bank 0.
    std::vector<float> render(int program, const std::vector<Note>& notes, double seconds, const KeyTuning& tuning);

private:
    void release();

    int rate;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int font = FLUID_FAILED;
};

}  // namespace suoni
