#include "shells/desktop/DesktopListening.h"

#include <vector>

#include "listen/NoteListener.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Between a sound handed to the sound system and the microphone's samples
// of it read here lie the output's and the capture's own delays: together
// well under this on every desktop measured.
constexpr double DeviceDelays = 0.15;
// The meter moves this often, which the eye follows and the window's thread hardly notices.
constexpr auto LevelEvery = std::chrono::milliseconds(50);

}  // namespace

DesktopListening::DesktopListening(MakeCapture makeCapture, Window window)
    : makeCapture_(std::move(makeCapture)), window_(std::move(window)) {}

DesktopListening::~DesktopListening() { stop(); }

void DesktopListening::start() {
    if (thread_.joinable()) return;
    stopping_ = false;
    {
        std::lock_guard lock(mutex_);
        capture_ = makeCapture_();
    }
    thread_ = std::thread([this] {
        if (!capture_) {
            if (!stopping_) window_.stopped("il sistema audio di questo computer non ha microfoni");
            return;
        }
        listen(*capture_);
    });
}

void DesktopListening::stop() {
    if (!thread_.joinable()) return;
    stopping_ = true;
    {
        std::lock_guard lock(mutex_);
        if (capture_) capture_->interrupt();
    }
    thread_.join();
    std::lock_guard lock(mutex_);
    capture_.reset();
}

void DesktopListening::soundStarted(double seconds) {
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                          seconds + listen::ResumeMargin + DeviceDelays));
    heldUntil_ = until.time_since_epoch().count();
}

void DesktopListening::listen(sound::SoundCapture& capture) {
    if (const std::string why = capture.open(); !why.empty()) {
        if (!stopping_) window_.stopped(why);
        return;
    }
    listen::NoteListener listener(capture.sampleRate());
    std::vector<float> block;
    std::string why;
    bool held = false;
    auto levelDue = Clock::now();
    while (!stopping_) {
        if (!capture.read(block, why)) {
            if (!stopping_) window_.stopped(why);
            return;
        }
        const auto now = Clock::now();
        if (now.time_since_epoch().count() < heldUntil_) {
            held = true;
        } else {
            // What was half heard before the game's sound is no part of a note.
            if (held) listener.reset();
            held = false;
            if (const auto note = listener.feed(block)) window_.heard(note->pitchClass);
        }
        if (now >= levelDue) {
            window_.level(held ? 0.0 : listener.level());
            levelDue = now + LevelEvery;
        }
    }
}

}  // namespace desktop
