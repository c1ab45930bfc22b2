#pragma once
// A sound output that passes every call on to a real one and notes it, so
// that a test sees what the player asked of the sound system and what it
// answered; and a chooser of outputs that does the same.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sound/OutputChooser.h"
#include "sound/SoundOutput.h"

struct SpyEvent {
    std::string what;  // restart, open, play, silence, close, choose
    std::size_t value = 0;  // the device opened, the bytes played, whether restart() or choose() found sound
};

struct SpyLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<SpyEvent> events;

    void note(std::string what, std::size_t value) {
        {
            std::lock_guard lock(mutex);
            events.push_back({std::move(what), value});
        }
        changed.notify_all();
    }
    std::size_t count(const std::string& what) {
        std::lock_guard lock(mutex);
        return static_cast<std::size_t>(
            std::count_if(events.begin(), events.end(), [&](const SpyEvent& e) { return e.what == what; }));
    }
    std::size_t countOf(const std::string& what, std::size_t value) {
        std::lock_guard lock(mutex);
        return static_cast<std::size_t>(std::count_if(events.begin(), events.end(), [&](const SpyEvent& e) {
            return e.what == what && e.value == value;
        }));
    }
    // Waits, as a watchdog and not a measure, until `what` has come n times.
    bool waitFor(const std::string& what, std::size_t n, std::chrono::seconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] {
            return static_cast<std::size_t>(std::count_if(events.begin(), events.end(),
                                                           [&](const SpyEvent& e) { return e.what == what; })) >= n;
        });
    }
    bool waitForPlay(std::size_t bytes, std::chrono::seconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] {
            return std::any_of(events.begin(), events.end(),
                               [&](const SpyEvent& e) { return e.what == "play" && e.value == bytes; });
        });
    }
};

class SpyOutput : public sound::SoundOutput {
public:
    SpyOutput(std::unique_ptr<sound::SoundOutput> inner, std::shared_ptr<SpyLog> log)
        : inner_(std::move(inner)), log_(std::move(log)) {}
    bool restart() override {
        const bool found = inner_->restart();
        log_->note("restart", found);
        return found;
    }
    Device open() override {
        const Device d = inner_->open();
        log_->note("open", static_cast<std::size_t>(d));
        return d;
    }
    bool play(Device d, std::span<const std::uint8_t> samples) override {
        const bool ok = inner_->play(d, samples);
        log_->note(ok ? "play" : "play failed", samples.size());
        return ok;
    }
    void silence(Device d) override {
        inner_->silence(d);
        log_->note("silence", 0);
    }
    std::size_t queued(Device d) override { return inner_->queued(d); }
    bool lost(Device d) override { return inner_->lost(d); }
    void close(Device d) override {
        inner_->close(d);
        log_->note("close", static_cast<std::size_t>(d));
    }

private:
    std::unique_ptr<sound::SoundOutput> inner_;
    std::shared_ptr<SpyLog> log_;
};

class SpyChooser : public sound::OutputChooser {
public:
    SpyChooser(std::unique_ptr<sound::OutputChooser> inner, std::shared_ptr<SpyLog> log)
        : inner_(std::move(inner)), log_(std::move(log)) {}
    sound::SoundOutput* choose() override {
        sound::SoundOutput* chosen = inner_->choose();
        log_->note("choose", chosen != nullptr);
        return chosen;
    }

private:
    std::unique_ptr<sound::OutputChooser> inner_;
    std::shared_ptr<SpyLog> log_;
};
