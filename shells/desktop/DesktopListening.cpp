#include "shells/desktop/DesktopListening.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "listen/AnswerListener.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Between a sound handed to the sound system and the microphone's samples
// of it read here lie the output's and the capture's own delays: together
// well under this on every desktop measured.
constexpr double DeviceDelays = 0.15;

double secondsNow() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }
// The meter moves this often, which the eye follows and the window's thread
// hardly notices; a level it would show alike is not handed on, so a quiet
// room wakes the window's thread for nothing.
constexpr auto LevelEvery = std::chrono::milliseconds(50);
constexpr double LevelStep = 0.01;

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
    std::lock_guard lock(soundsMutex_);
    if (sounds_.size() < 16) sounds_.emplace_back(secondsNow(), seconds + DeviceDelays);
}

void DesktopListening::listen(sound::SoundCapture& capture) {
    if (const std::string why = capture.open(); !why.empty()) {
        if (!stopping_) window_.stopped(why);
        return;
    }
    std::optional<listen::AnswerListener> listener;
    try {
        listener.emplace(capture.sampleRate());
    } catch (const std::invalid_argument&) {
        if (!stopping_) window_.stopped("il microfono dà un suono che il gioco non sa ascoltare");
        return;
    }
    std::vector<float> block;
    std::string why;
    auto levelDue = Clock::now();
    double levelShown = -1;
    while (!stopping_) {
        if (!capture.read(block, why)) {
            if (!stopping_) window_.stopped(why);
            return;
        }
        const double now = secondsNow();
        {
            std::lock_guard lock(soundsMutex_);
            for (const auto& [at, seconds] : sounds_) listener->soundPlays(at, seconds);
            sounds_.clear();
        }
        if (const auto heard = listener->feed(block, now)) window_.heard(heard->pitchClass);
        if (Clock::now() >= levelDue) {
            if (const double level = listener->level(); std::abs(level - levelShown) >= LevelStep) {
                window_.level(level);
                levelShown = level;
            }
            levelDue = Clock::now() + LevelEvery;
        }
    }
}

}  // namespace desktop
