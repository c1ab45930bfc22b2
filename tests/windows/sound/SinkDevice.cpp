// The cases of PlayerOnADevice.h on WASAPI under Wine, through Wine's
// PulseAudio driver to the null sink of the tests' own sound server, read
// from the recording of its monitor that with-sink.sh makes.
#include "PlayerOnADevice.h"
#include "SinkRecording.h"
#include "sound/WasapiSoundOutput.h"

namespace {

class SinkDevice : public PlayerDevice {
public:
    std::string missing() const override { return sink_.there() ? "" : "no recording of the sink: run through with-sink.sh"; }
    std::unique_ptr<sound::SoundOutput> output() override { return std::make_unique<sound::WasapiSoundOutput>(); }
    std::vector<std::int16_t> heard(double seconds) override { return sink_.after(seconds); }
    // The server mixes the stream into the sink, which keeps no runs.
    std::optional<std::vector<Run>> runs() override { return std::nullopt; }

private:
    SinkRecording sink_;
};

}  // namespace

std::unique_ptr<PlayerDevice> makePlayerDevice() { return std::make_unique<SinkDevice>(); }
