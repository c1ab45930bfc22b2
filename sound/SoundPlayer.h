#pragma once
// Plays WAV files on a thread of its own, so that a slow or frozen sound
// server never holds up the window: play() returns at once, and each new
// sound cuts off the one still playing. A device is open only while a sound
// plays and for a moment after, so an idle game costs nothing; it is closed
// on a second thread, because closing can block while the stream drains.
// Any failure is silence; after one, the next sound asks the chooser for
// the sound system anew, so a sound server that comes back is found again.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "sound/OutputChooser.h"
#include "sound/SoundOutput.h"

namespace sound {

struct PlayerTiming {
    // How long a device stays open once its sound has been handed on, so
    // that the server plays out its own buffer before the stream goes.
    std::chrono::milliseconds linger{100};
};

class SoundPlayer {
public:
    explicit SoundPlayer(std::unique_ptr<OutputChooser> outputs, PlayerTiming timing = {});
    // On the one output there is.
    explicit SoundPlayer(std::unique_ptr<SoundOutput> output, PlayerTiming timing = {})
        : SoundPlayer(std::make_unique<OnlyOutput>(std::move(output)), timing) {}
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void play(std::string path);
    // Told on the player's own thread each time a sound starts to play, with
    // how long it lasts: the microphone must not take it for an answer.
    void whenASoundStarts(std::function<void(double seconds)> call);

private:
    using Clock = std::chrono::steady_clock;
    using Device = SoundOutput::Device;
    // A device let go, with the output that opened it and closes it.
    struct Opened {
        SoundOutput* output;
        Device device;
    };

    void run();
    void playNow(const std::string& path);
    // Looks after the open device; gives the time it next needs looking at.
    std::optional<Clock::time_point> tend();
    Device openDevice();
    void restart();  // asks the chooser for the output to use from now on
    void letGo();  // hands the open device to the closer
    void closeAll();

    const std::unique_ptr<OutputChooser> outputs_;
    const PlayerTiming timing_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::string> request_;  // an unplayed request is simply replaced
    std::function<void(double)> started_;
    bool stopping_ = false;

    // Owned by the player's thread alone.
    SoundOutput* output_ = nullptr;  // the output in use; null while there is no sound
    Device device_ = 0;              // open on output_
    std::optional<Clock::time_point> drainedAt_;
    bool restartNeeded_ = true;

    // Devices waiting to be closed, and the closer's own thread.
    std::mutex closeMutex_;
    std::condition_variable closeWake_;
    std::deque<Opened> toClose_;
    bool closerStopping_ = false;

    std::thread worker_;
    std::thread closer_;
};

}  // namespace sound
