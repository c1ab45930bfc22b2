// The cases of PlayerOnADevice.h on ALSA, on the tests' clocked PCM, which
// keeps every sample it was given and when each of its runs began.
#include <chrono>
#include <cstring>

#include "ClockedAlsa.h"
#include "PlayerOnADevice.h"
#include "sound/AlsaSoundOutput.h"

namespace {

class ClockedAlsaDevice : public PlayerDevice {
public:
    std::unique_ptr<sound::SoundOutput> output() override { return std::make_unique<sound::AlsaSoundOutput>(); }

    std::vector<std::int16_t> heard(double seconds) override {
        std::vector<std::int16_t> timeline(static_cast<std::size_t>(seconds * 44100));
        const std::vector<Run> all = *runs();
        for (const Run& run : all) {
            const auto from = static_cast<std::size_t>(run.at * 44100);
            for (std::size_t i = 0; i < run.samples.size() && from + i < timeline.size(); ++i)
                timeline[from + i] = run.samples[i];
        }
        return timeline;
    }

    std::optional<std::vector<Run>> runs() override {
        const std::string played = alsa_.played();
        std::vector<Run> all;
        std::size_t at = 0;
        for (const DeviceRun& run : alsa_.runs()) {
            std::vector<std::int16_t> samples(std::min(run.bytes, played.size() - std::min(at, played.size())) / 2);
            std::memcpy(samples.data(), played.data() + at, samples.size() * 2);
            at += run.bytes;
            all.push_back({std::chrono::duration<double>(run.start - made_).count(), std::move(samples)});
        }
        return all;
    }

private:
    testfiles::TempDir dir_;
    ClockedAlsa alsa_{dir_.path()};
    const std::chrono::steady_clock::time_point made_ = std::chrono::steady_clock::now();
};

}  // namespace

std::unique_ptr<PlayerDevice> makePlayerDevice() { return std::make_unique<ClockedAlsaDevice>(); }
