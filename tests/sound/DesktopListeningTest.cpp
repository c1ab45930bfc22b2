// The desktops' listening thread over a microphone of the test's own, read
// at the pace a real one gives its blocks: the meter's level is handed on as
// it changes, and not again while a quiet room keeps it where it was, so
// the window's thread is not woken for nothing; a microphone that cannot
// open or stops says why, once; and after stop() nothing more comes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shells/desktop/DesktopListening.h"

namespace {

using namespace std::chrono_literals;
constexpr double Rate = 44100;

// Blocks of 10 ms of `signal`, one every 10 ms; `failAfter` blocks, the microphone stops.
class TestMicrophone : public sound::SoundCapture {
public:
    std::function<float(double seconds)> signal = [](double) { return 0.0f; };
    std::string openFails;
    int failAfter = -1;

    std::string open() override { return openFails; }
    double sampleRate() const override { return Rate; }
    bool read(std::vector<float>& block, std::string& why) override {
        why.clear();
        std::this_thread::sleep_for(10ms);
        if (interrupted_) return false;
        if (failAfter >= 0 && blocks_ >= failAfter) {
            why = "scollegato";
            return false;
        }
        block.resize(441);
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = signal(static_cast<double>(at_ + i) / Rate);
        at_ += block.size();
        ++blocks_;
        return true;
    }
    void interrupt() override { interrupted_ = true; }

private:
    std::atomic<bool> interrupted_{false};
    std::size_t at_ = 0;
    int blocks_ = 0;
};

// What the thread hands the window, as it comes.
struct Window {
    std::mutex mutex;
    std::vector<double> levels;
    std::vector<std::string> stopped;
    std::vector<double> levelsNow() {
        std::lock_guard lock(mutex);
        return levels;
    }
};

desktop::DesktopListening listeningWith(std::function<void(TestMicrophone&)> setUp, Window& window) {
    return desktop::DesktopListening(
        [setUp] {
            auto microphone = std::make_unique<TestMicrophone>();
            setUp(*microphone);
            return microphone;
        },
        {[](int) {},
         [&window](double level) {
             std::lock_guard lock(window.mutex);
             window.levels.push_back(level);
         },
         [&window](const std::string& why) {
             std::lock_guard lock(window.mutex);
             window.stopped.push_back(why);
         }});
}

TEST(DesktopListening, HandsTheLevelOnAsItChangesAndNotAgainWhileItStaysTheSame) {
    Window window;
    std::atomic<bool> playing{false};
    auto listening = listeningWith(
        [&](TestMicrophone& m) {
            m.signal = [&](double t) { return playing ? 0.5f * static_cast<float>(std::sin(2 * 3.14159265 * 440 * t)) : 0.0f; };
        },
        window);
    listening.start();
    std::this_thread::sleep_for(600ms);  // a quiet room: twelve times the meter's pace
    ASSERT_EQ(window.levelsNow(), std::vector<double>{0.0}) << "a quiet room's level, once";
    playing = true;
    std::this_thread::sleep_for(400ms);
    const auto loud = window.levelsNow();
    ASSERT_GE(loud.size(), 2u) << "the tone was never handed on";
    EXPECT_GT(loud.back(), 0.1);
    for (std::size_t i = 1; i < loud.size(); ++i) EXPECT_GE(std::abs(loud[i] - loud[i - 1]), 0.01) << "at " << i;
    listening.stop();
    const std::size_t atStop = window.levelsNow().size();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(window.levelsNow().size(), atStop) << "nothing after stop()";
    EXPECT_TRUE(window.stopped.empty()) << "a stop asked for is no failure";
}

TEST(DesktopListening, AMicrophoneThatCannotOpenOrStopsSaysWhyOnce) {
    for (const auto& [openFails, failAfter] : {std::pair<std::string, int>{"nessun microfono collegato", -1},
                                               std::pair<std::string, int>{"", 3}}) {
        SCOPED_TRACE(openFails);
        Window window;
        auto listening = listeningWith(
            [&](TestMicrophone& m) {
                m.openFails = openFails;
                m.failAfter = failAfter;
            },
            window);
        listening.start();
        std::this_thread::sleep_for(200ms);
        listening.stop();
        EXPECT_EQ(window.stopped, std::vector<std::string>{openFails.empty() ? "scollegato" : openFails});
    }
}

}  // namespace
