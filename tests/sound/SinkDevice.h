#pragma once
// A device of PlayerOnADevice.h that is an output through a sound server to
// the null sink of the tests' own server, heard in the recording of the
// sink's monitor that with-sink.sh (tests/windows/sound/) makes for a test
// program as it grows: 16-bit mono at 44.1 kHz, from the device's making on.
// Its place comes in QUINTAVO_SINK_RECORDING, as a Windows path for a
// program under Wine, and in QUINTAVO_SINK_FILE as this system's path. The
// server mixes the stream into the sink, which keeps no runs.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PlayerOnADevice.h"
#include "TestWavs.h"

template <class Output>
class SinkDevice : public PlayerDevice {
public:
    SinkDevice() {
#ifdef _WIN32
        const char* path = std::getenv("QUINTAVO_SINK_RECORDING");
#else
        const char* path = std::getenv("QUINTAVO_SINK_FILE");
#endif
        if (path) path_ = path;
        start_ = size();
    }
    std::string missing() const override {
        return !path_.empty() && start_ > 0 ? "" : "no recording of the sink: run through with-sink.sh";
    }
    std::unique_ptr<sound::SoundOutput> output() override { return std::make_unique<Output>(); }
    // Waits, as a watchdog and not a measure, for the recorder.
    std::vector<std::int16_t> heard(double seconds) override {
        const auto wanted = static_cast<std::size_t>(seconds * 44100) * 2;
        for (int i = 0; i < 100 && size() < start_ + wanted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream f(testfiles::pathOf(path_), std::ios::binary);
        f.seekg(static_cast<std::streamoff>(start_));
        std::vector<std::int16_t> samples(wanted / 2);
        f.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(wanted));
        samples.resize(static_cast<std::size_t>(f.gcount()) / 2);
        return samples;
    }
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
