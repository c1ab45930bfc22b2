/*
 * Plays lists of notes through FluidSynth into memory, with no clock but the count of samples
 * rendered. The constructor loads the SoundFont once; each render then resets the synthesiser,
 * sets up channel 0, and alternates between rendering up to the next key event and sending that
 * event. Log messages from every instance gather in one shared string.
 */
#include "SoundFontSynth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace suoni {

namespace {

// FluidSynth reports to stderr by default; its warnings would litter the
// build's output. They are kept, and shown only when loading fails.
std::string fluidMessages;

void keepMessage(int level, const char* message, void*) {
    // Lower levels are more severe, so this keeps panics, errors and warnings and drops the rest.
    if (level <= FLUID_WARN) fluidMessages += std::string(message) + "\n";
}

}  // namespace

KeyTuning equalTemperament() {
    KeyTuning tuning{};
    for (int key = 0; key < 128; ++key) tuning[static_cast<std::size_t>(key)] = 100.0 * key;
    return tuning;
}

SoundFontSynth::SoundFontSynth(const std::string& soundFont, int sampleRate) : rate(sampleRate) {
    // Installed before any other FluidSynth call, so that messages from creating the settings and
    // the synthesiser are kept too.
    for (int level = 0; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, keepMessage, nullptr);
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    fluid_settings_setnum(settings, "synth.gain", 1.0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.lock-memory", 0);         // no mlock, no warning when it is refused
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);  // decode only the instruments played
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    synth = new_fluid_synth(settings);
    if (synth) font = fluid_synth_sfload(synth, soundFont.c_str(), 0);
    // font starts as FLUID_FAILED, so a synthesiser that could not be created ends up here as
    // well.
    if (font == FLUID_FAILED) {
        const std::string why = fluidMessages;
        // The destructor does not run for an object whose constructor throws, so the handles are
        // freed here.
        release();
        throw std::runtime_error("non riesco a caricare il SoundFont " + soundFont + "\n" + why);
    }
}

SoundFontSynth::~SoundFontSynth() { release(); }

void SoundFontSynth::release() {
    // The synthesiser goes first, because it uses the settings for as long as it lives.
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
    synth = nullptr;
    settings = nullptr;
}

std::vector<float> SoundFontSynth::render(int program, const std::vector<Note>& notes, double seconds,
                                          const KeyTuning& tuning) {
    // Cuts off whatever the previous render left sounding; the channel is set up only afterwards,
    // so that the reset cannot undo it.
    fluid_synth_system_reset(synth);
    if (fluid_synth_program_select(synth, 0, font, 0, program) != FLUID_OK)
        throw std::runtime_error("il SoundFont non ha il programma " + std::to_string(program) + " nel banco 0");
    fluid_synth_set_interp_method(synth, 0, FLUID_INTERP_HIGHEST);
    // This call stores the table as tuning bank 0, program 0; the next one makes channel 0 use it.
    fluid_synth_activate_key_tuning(synth, 0, 0, "quintavo", tuning.data(), 0);
    fluid_synth_activate_tuning(synth, 0, 0, 0, 0);

    struct Event {
        int at;
        bool on;
        const Note* note;
    };
    std::vector<Event> events;
    const auto sample = [this](double t) { return static_cast<int>(std::lround(t * rate)); };
    for (const Note& note : notes) {
        events.push_back({sample(note.onSeconds), true, &note});
        events.push_back({sample(note.offSeconds), false, &note});
    }
    // Stable, so events on the same sample keep their list order: when a key is struck again just
    // as it is let go, the earlier note's release still comes before the new strike, provided the
    // notes are listed in that order.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });

    const int length = sample(seconds);
    std::vector<float> left(static_cast<std::size_t>(length)), right(left.size());
    int done = 0;
    const auto renderUntil = [&](int end) {
        // Clipped to the buffer, so events past the end are still sent but add no samples. At
        // 44100 Hz, a note released at 1.15 s in a 1.6 s render gives stretches of 50715 and 19845
        // samples.
        end = std::min(end, length);
        if (end <= done) return;
        fluid_synth_write_float(synth, end - done, left.data(), done, 1, right.data(), done, 1);
        done = end;
    };
    for (const Event& event : events) {
        renderUntil(event.at);
        if (event.on)
            fluid_synth_noteon(synth, 0, event.note->key, event.note->velocity);
        else
            fluid_synth_noteoff(synth, 0, event.note->key);
    }
    renderUntil(length);

    std::vector<float> mono(left.size());
    std::transform(left.begin(), left.end(), right.begin(), mono.begin(), [](float l, float r) { return (l + r) / 2; });
    return mono;
}

}  // namespace suoni
