#include "sound/SoundPlayer.h"

#include <algorithm>
#ifdef __linux__
#include <pthread.h>
#endif

#include "sound/SoundFile.h"

namespace sound {

namespace {

// While a sound plays the player looks at the device when its queue should
// have run out, but at least this often, and never more often than the
// shortest interval: a fast device must not make it spin.
constexpr auto LongestLook = std::chrono::milliseconds(200);
constexpr auto ShortestLook = std::chrono::milliseconds(2);

// Named, so that a look at the game's threads tells who spends what.
void nameThisThread([[maybe_unused]] const char* name) {
#ifdef __linux__
    pthread_setname_np(pthread_self(), name);
#endif
}

}  // namespace

SoundPlayer::SoundPlayer(std::unique_ptr<OutputChooser> outputs, PlayerTiming timing)
    : outputs_(std::move(outputs)), timing_(timing), worker_([this] { run(); }), closer_([this] { closeAll(); }) {}

SoundPlayer::~SoundPlayer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
    {
        std::lock_guard lock(closeMutex_);
        closerStopping_ = true;
    }
    closeWake_.notify_one();
    closer_.join();
}

void SoundPlayer::play(std::string path) {
    {
        std::lock_guard lock(mutex_);
        request_ = std::move(path);
    }
    wake_.notify_one();
}

void SoundPlayer::whenASoundStarts(std::function<void(double seconds)> call) {
    std::lock_guard lock(mutex_);
    started_ = std::move(call);
}

void SoundPlayer::run() {
    nameThisThread("sound player");
    // Start the sound system at once, so that the first click finds it ready.
    restart();
    std::unique_lock lock(mutex_);
    std::optional<Clock::time_point> lookAt;
    for (;;) {
        const auto due = [this] { return stopping_ || request_.has_value(); };
        if (lookAt)
            wake_.wait_until(lock, *lookAt, due);
        else
            wake_.wait(lock, due);
        if (stopping_) break;
        const std::optional<std::string> path = std::move(request_);
        request_.reset();
        lock.unlock();
        if (path) playNow(*path);
        lookAt = tend();
        lock.lock();
    }
    lock.unlock();
    if (device_ != 0) {
        output_->silence(device_);
        letGo();
    }
}

void SoundPlayer::playNow(const std::string& path) {
    // Any new sound, good or bad, first silences the one still playing.
    if (device_ != 0) output_->silence(device_);
    const auto samples = readSoundFile(path);
    if (!samples) return;
    if (device_ != 0 && output_->lost(device_)) {
        letGo();
        restartNeeded_ = true;
    }
    if (device_ == 0) device_ = openDevice();
    if (device_ == 0) return;
    drainedAt_.reset();
    if (!output_->play(device_, *samples)) {
        letGo();
        restartNeeded_ = true;
        return;
    }
    std::function<void(double)> started;
    {
        std::lock_guard lock(mutex_);
        started = started_;
    }
    if (started) started(static_cast<double>(samples->size()) / BytesPerSecond);
}

std::optional<SoundPlayer::Clock::time_point> SoundPlayer::tend() {
    if (device_ == 0) return std::nullopt;  // nothing to look after: sleep until a request
    const auto now = Clock::now();
    if (output_->lost(device_)) {
        letGo();
        restartNeeded_ = true;
        return std::nullopt;
    }
    if (const std::size_t bytes = output_->queued(device_); bytes > 0) {
        drainedAt_.reset();
        const auto left = std::chrono::milliseconds(bytes * 1000 / BytesPerSecond);
        return now + std::clamp<std::chrono::milliseconds>(left, ShortestLook, LongestLook);
    }
    if (!drainedAt_) drainedAt_ = now;
    if (now - *drainedAt_ >= timing_.linger) {
        letGo();
        return std::nullopt;
    }
    return *drainedAt_ + timing_.linger;
}

SoundPlayer::Device SoundPlayer::openDevice() {
    if (restartNeeded_) restart();
    Device device = output_ ? output_->open() : 0;
    if (device == 0 && !restartNeeded_) {
        // The server may have gone and come back: start the sound system anew.
        restart();
        device = output_ ? output_->open() : 0;
    }
    return device;
}

void SoundPlayer::restart() {
    output_ = outputs_->choose();
    restartNeeded_ = output_ == nullptr;
}

void SoundPlayer::letGo() {
    {
        std::lock_guard lock(closeMutex_);
        toClose_.push_back({output_, device_});
    }
    closeWake_.notify_one();
    device_ = 0;
    drainedAt_.reset();
}

void SoundPlayer::closeAll() {
    nameThisThread("sound closer");
    std::unique_lock lock(closeMutex_);
    for (;;) {
        closeWake_.wait(lock, [this] { return closerStopping_ || !toClose_.empty(); });
        if (toClose_.empty()) return;  // stopping, with nothing left to close
        const Opened opened = toClose_.front();
        toClose_.pop_front();
        lock.unlock();
        opened.output->close(opened.device);
        lock.lock();
    }
}

}  // namespace sound
