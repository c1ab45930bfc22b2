#pragma once
// Listening by ear on a desktop: a thread of its own reads the microphone,
// hears the answers held in it (listen/AnswerListener, which takes none
// while one of the game's own sounds plays or rings out) and hands them to
// the window, with the level for its meter, or why it stopped.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sound/SoundCapture.h"

namespace desktop {

class DesktopListening {
public:
    using MakeCapture = std::function<std::unique_ptr<sound::SoundCapture>()>;
    // What the thread hands on, from the thread itself.
    struct Window {
        std::function<void(int pitchClass)> heard;
        std::function<void(double level)> level;
        std::function<void(const std::string& why)> stopped;
    };

    DesktopListening(MakeCapture makeCapture, Window window);
    ~DesktopListening();  // stops
    DesktopListening(const DesktopListening&) = delete;
    DesktopListening& operator=(const DesktopListening&) = delete;

    // Opens the microphone and listens, on the thread; a failure comes
    // through Window::stopped. Once started, started again does nothing.
    void start();
    // Stops listening and closes the microphone; returns once it is closed.
    void stop();
    // The game starts a sound of its own that lasts `seconds`.
    void soundStarted(double seconds);

private:
    void listen(sound::SoundCapture& capture);

    MakeCapture makeCapture_;
    Window window_;
    std::mutex mutex_;  // the capture, against stop()
    std::unique_ptr<sound::SoundCapture> capture_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    // The game's sounds as they start, told on the player's thread, taken on this one.
    std::mutex soundsMutex_;
    std::vector<std::pair<double, double>> sounds_;  // when, how long
};

}  // namespace desktop
