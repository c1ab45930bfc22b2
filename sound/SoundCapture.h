#pragma once
// A microphone of a sound system: the desktop's default one, opened for
// listening by ear and read in blocks of mono samples on the listener's own
// thread. The real ones are PulseSoundCapture (PulseAudio and PipeWire) and
// WasapiSoundCapture; the tests feed one of their own.
#include <string>
#include <vector>

namespace sound {

class SoundCapture {
public:
    virtual ~SoundCapture() = default;

    // Opens the default microphone; empty, or why it cannot, in Italian
    // words a parent understands ("nessun microfono collegato").
    virtual std::string open() = 0;
    // Samples a second, once open.
    virtual double sampleRate() const = 0;
    // Waits for the next block, about 10 ms of mono samples from -1 to 1.
    // False when the microphone stopped (unplugged, the sound server gone),
    // with why in Italian.
    virtual bool read(std::vector<float>& block, std::string& why) = 0;
    // From any thread: a read that waits returns false at once, with no why,
    // and so does every read after.
    virtual void interrupt() = 0;
};

}  // namespace sound
