#pragma once
// Listening by ear on a desktop: a thread of its own reads the microphone,
// hears the notes held in it (listen/NoteListener) and hands them to the
// window, with the level for its meter, or why it stopped. While one of the
// game's own sounds plays, and until it has rung out in the room, what the
// microphone hears is no answer and is dropped.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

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
    std::atomic<std::chrono::steady_clock::rep> heldUntil_{0};
};

}  // namespace desktop
