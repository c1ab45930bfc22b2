// The cases of PlayerOnADevice.h on WASAPI under Wine, through Wine's
// PulseAudio driver to the null sink of the tests' own sound server, read
// from the recording of its monitor that with-sink.sh makes as it grows.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "PlayerOnADevice.h"
#include "TestWavs.h"
#include "sound/WasapiSoundOutput.h"

namespace {

using namespace std::chrono_literals;

class SinkDevice : public PlayerDevice {
public:
    SinkDevice() {
        if (const char* path = std::getenv("QUINTAVO_SINK_RECORDING")) path_ = path;
        start_ = size();
    }
    std::string missing() const override {
        return !path_.empty() && start_ > 0 ? "" : "no recording of the sink: run through with-sink.sh";
    }
    std::unique_ptr<sound::SoundOutput> output() override { return std::make_unique<sound::WasapiSoundOutput>(); }

    // Waits, as a watchdog and not a measure, for the recorder.
    std::vector<std::int16_t> heard(double seconds) override {
        const auto wanted = static_cast<std::size_t>(seconds * 44100) * 2;
        for (int i = 0; i < 100 && size() < start_ + wanted; ++i) std::this_thread::sleep_for(100ms);
        std::ifstream f(testfiles::pathOf(path_), std::ios::binary);
        f.seekg(static_cast<std::streamoff>(start_));
        std::vector<std::int16_t> samples(wanted / 2);
        f.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(wanted));
        samples.resize(static_cast<std::size_t>(f.gcount()) / 2);
        return samples;
    }
    // The server mixes the stream into the sink, which keeps no runs.
    std::optional<std::vector<Run>> runs() override { return std::nullopt; }

private:
    std::size_t size() const {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(testfiles::pathOf(path_), error);
        return error ? 0 : static_cast<std::size_t>(bytes) & ~std::size_t{1};
    }
    std::string path_;
    std::size_t start_ = 0;  // the recording's size at the device's making
};

}  // namespace

std::unique_ptr<PlayerDevice> makePlayerDevice() { return std::make_unique<SinkDevice>(); }
