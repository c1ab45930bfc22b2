#pragma once
// Plays WAV files through SDL2 on a thread of its own, so that a slow or
// frozen sound server never holds up the window. play() returns at once;
// each new sound cuts off the one still playing. Any failure is silence.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class SdlSoundPlayer {
public:
    SdlSoundPlayer();
    ~SdlSoundPlayer();
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void play(std::string path);

private:
    void run();
    void playNow(const std::string& path);
    bool openDevice();
    void closeDevice();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::string> request_;
    bool stopping_ = false;

    // Owned by the worker thread alone.
    bool sdlReady_ = false;
    std::uint32_t device_ = 0;
    bool sounding_ = false;

    std::thread worker_;
};
