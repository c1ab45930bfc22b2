#pragma once
// The default microphone of a PulseAudio server (PulseAudio's own or
// PipeWire's), read at its own rate as floating-point mono, in blocks of
// 10 ms. A default source that is only a sink's monitor, which a desktop
// without a microphone falls back on, is no microphone.
#include <atomic>

#include "sound/SoundCapture.h"

struct pa_context;
struct pa_mainloop;
struct pa_stream;

namespace sound {

class PulseSoundCapture : public SoundCapture {
public:
    PulseSoundCapture() = default;
    ~PulseSoundCapture() override;
    PulseSoundCapture(const PulseSoundCapture&) = delete;
    PulseSoundCapture& operator=(const PulseSoundCapture&) = delete;

    std::string open() override;
    double sampleRate() const override { return rate_; }
    bool read(std::vector<float>& block, std::string& why) override;
    void interrupt() override;

private:
    // Turns the main loop until `done` or a failure; false on a failure.
    template <typename Done>
    bool turnUntil(Done done);

    std::atomic<pa_mainloop*> loop_{nullptr};  // woken by interrupt() from another thread
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    double rate_ = 0;
    std::atomic<bool> interrupted_{false};
};

}  // namespace sound
