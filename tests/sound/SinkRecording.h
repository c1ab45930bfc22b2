#pragma once
// The recording of a null sink's monitor that with-sink.sh
// (tests/windows/sound/) makes for a test program as it grows: 16-bit mono
// at 44.1 kHz, from the moment this is made on. Its place comes in
// QUINTAVO_SINK_RECORDING, as a Windows path for a program under Wine, and
// in QUINTAVO_SINK_FILE as this system's path.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TestWavs.h"

class SinkRecording {
public:
    SinkRecording() {
#ifdef _WIN32
        const char* path = std::getenv("QUINTAVO_SINK_RECORDING");
#else
        const char* path = std::getenv("QUINTAVO_SINK_FILE");
#endif
        if (path) path_ = path;
        start_ = size();
    }
    bool there() const { return !path_.empty() && start_ > 0; }

    // `seconds` of what was recorded from the start on, once there is that
    // much (waiting, as a watchdog and not a measure, for the recorder).
    std::vector<std::int16_t> after(double seconds) const {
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

private:
    std::size_t size() const {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(testfiles::pathOf(path_), error);
        return error ? 0 : static_cast<std::size_t>(bytes) & ~std::size_t{1};
    }
    std::string path_;
    std::size_t start_ = 0;  // the recording's size at the start
};
