// The sound player against a fake sound system that the test drives: the
// test decides when a queue runs out, when a device opens or closes, when
// one dies, so that a request can be made in every phase of the player's
// life, the narrow ones included, without waiting on real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestWavs.h"
#include "sound/SoundPlayer.h"

namespace {

using namespace std::chrono_literals;
using sound::SoundOutput;

// What the fake was asked to do, in order.
struct Event {
    std::string what;  // restart, open, play, silence, close, choose
    SoundOutput::Device device = 0;
    std::size_t bytes = 0;
    std::thread::id thread;
    std::string output;  // the fake output's name, where a test has more than one
};

struct FakeState {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Event> events;
    std::map<SoundOutput::Device, std::size_t> queued;
    std::map<SoundOutput::Device, bool> lost;
    SoundOutput::Device lastDevice = 0;
    bool openBlocked = false, closeBlocked = false;
    int opensToFail = 0;
    std::size_t looks = 0;  // calls of queued() and lost(): the player looking
    // Run on the player's thread when it first finds a queue empty.
    std::function<void()> onDrained;

    void log(std::string what, SoundOutput::Device d = 0, std::size_t bytes = 0, std::string output = {}) {
        events.push_back({std::move(what), d, bytes, std::this_thread::get_id(), std::move(output)});
        changed.notify_all();
    }
};

class FakeOutput : public SoundOutput {
public:
    explicit FakeOutput(std::shared_ptr<FakeState> s, std::string name = {}) : s_(std::move(s)), name_(std::move(name)) {}
    bool restart() override {
        std::lock_guard lock(s_->mutex);
        log("restart");
        return true;
    }
    Device open() override {
        std::unique_lock lock(s_->mutex);
        s_->changed.wait(lock, [this] { return !s_->openBlocked; });
        if (s_->opensToFail > 0) {
            --s_->opensToFail;
            log("open failed");
            return 0;
        }
        const Device d = ++s_->lastDevice;
        log("open", d);
        return d;
    }
    bool play(Device d, std::span<const std::uint8_t> samples) override {
        std::lock_guard lock(s_->mutex);
        s_->queued[d] = samples.size();
        log("play", d, samples.size());
        return true;
    }
    void silence(Device d) override {
        std::lock_guard lock(s_->mutex);
        s_->queued[d] = 0;
        log("silence", d);
    }
    std::size_t queued(Device d) override {
        std::function<void()> hook;
        std::size_t bytes = 0;
        {
            std::lock_guard lock(s_->mutex);
            ++s_->looks;
            bytes = s_->queued[d];
            if (bytes == 0) hook = std::exchange(s_->onDrained, nullptr);
        }
        if (hook) hook();
        return bytes;
    }
    bool lost(Device d) override {
        std::lock_guard lock(s_->mutex);
        ++s_->looks;
        return s_->lost[d];
    }
    void close(Device d) override {
        std::unique_lock lock(s_->mutex);
        log("closing", d);
        s_->changed.wait(lock, [this] { return !s_->closeBlocked; });
        log("close", d);
    }

private:
    // With the state's mutex held.
    void log(std::string what, Device d = 0, std::size_t bytes = 0) { s_->log(std::move(what), d, bytes, name_); }

    std::shared_ptr<FakeState> s_;
    const std::string name_;
};

// A chooser that hands out the outputs of a list in turn, one at each
// choice and the last one for good; a null one stands for no sound at all.
class ListedOutputs : public sound::OutputChooser {
public:
    ListedOutputs(std::shared_ptr<FakeState> s, std::vector<SoundOutput*> outputs)
        : s_(std::move(s)), outputs_(std::move(outputs)) {}
    SoundOutput* choose() override {
        SoundOutput* output = outputs_[std::min(next_++, outputs_.size() - 1)];
        {
            std::lock_guard lock(s_->mutex);
            s_->log("choose");
        }
        return output && output->restart() ? output : nullptr;
    }

private:
    std::shared_ptr<FakeState> s_;
    std::vector<SoundOutput*> outputs_;
    std::size_t next_ = 0;
};

class SoundPlayerTest : public ::testing::Test {
protected:
    testfiles::TempDir dir;
    std::shared_ptr<FakeState> state = std::make_shared<FakeState>();
    std::string a = file("a.wav", 0.5), b = file("b.wav", 0.3), c = file("c.wav", 0.2);
    static constexpr std::size_t A = 44100, B = 26460, C = 17640;  // their sizes once decoded

    std::string file(const char* name, double seconds) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(testfiles::writeFile(path, testfiles::wavOf(testfiles::tone(seconds, 440))));
        return path;
    }
    std::unique_ptr<sound::SoundPlayer> player(std::chrono::milliseconds linger = 10s) {
        return std::make_unique<sound::SoundPlayer>(std::make_unique<FakeOutput>(state), sound::PlayerTiming{linger});
    }
    // Waits, as a watchdog and not a measure, for an event that must come.
    // The nth such event (counted from 1); none when it never came.
    std::optional<Event> waitFor(const std::string& what, std::size_t bytes = 0, std::chrono::milliseconds limit = 3s,
                                 std::size_t nth = 1) {
        std::unique_lock lock(state->mutex);
        std::optional<Event> found;
        state->changed.wait_for(lock, limit, [&] {
            std::size_t seen = 0;
            for (const Event& e : state->events)
                if (e.what == what && (bytes == 0 || e.bytes == bytes) && ++seen == nth) {
                    found = e;  // a copy: the log grows on other threads
                    return true;
                }
            return false;
        });
        return found;
    }
    std::size_t count(const std::string& what, std::size_t bytes = 0, const std::string& output = {}) {
        std::lock_guard lock(state->mutex);
        return static_cast<std::size_t>(std::count_if(state->events.begin(), state->events.end(), [&](const Event& e) {
            return e.what == what && (bytes == 0 || e.bytes == bytes) && (output.empty() || e.output == output);
        }));
    }
    void drain(SoundOutput::Device d) {
        std::lock_guard lock(state->mutex);
        state->queued[d] = 0;
    }
};

TEST_F(SoundPlayerTest, ARequestMadeJustAsTheQueueRunsOutIsPlayedAtOnce) {
    // The request comes between the player finding the queue empty and its
    // going to sleep: a wait without a condition would sleep through it.
    auto p = player();
    p->play(a);
    const auto first = waitFor("play", A);
    ASSERT_TRUE(first.has_value());
    const auto device = first->device;
    {
        std::lock_guard lock(state->mutex);
        state->onDrained = [&] { p->play(b); };
    }
    drain(device);
    const auto second = waitFor("play", B, 2s);  // a lost wake-up is only seen after 10 s
    ASSERT_TRUE(second.has_value()) << "the request made as the queue ran out was lost";
    EXPECT_EQ(second->device, device) << "the device still open plays it";
}

// A request in each phase of the player's life, and what must come of it.
enum class Phase { Sounding, Lingering, Closing, LongAfter, Opening };
struct PhaseCase {
    const char* name;
    Phase phase;
    bool sameDevice;  // the new sound plays on the device already open
};

void PrintTo(const PhaseCase& c, std::ostream* out) { *out << c.name; }

class PhaseTest : public SoundPlayerTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(PhaseTest, TheNewSoundPlaysAndOnlyIt) {
    const PhaseCase& k = GetParam();
    auto p = player(k.phase == Phase::Closing || k.phase == Phase::LongAfter ? 20ms : 10s);
    if (k.phase == Phase::Opening) {
        std::lock_guard lock(state->mutex);
        state->openBlocked = true;  // a frozen sound server
    }
    p->play(a);
    if (k.phase == Phase::Opening) {
        // The window goes on asking; the player waits in open() for the server.
        p->play(c);
        p->play(b);
        {
            std::lock_guard lock(state->mutex);
            state->openBlocked = false;
        }
        state->changed.notify_all();
        ASSERT_TRUE(waitFor("play", B));
        EXPECT_EQ(count("play", C), 0u) << "a request replaced before it was played never sounds";
        return;
    }
    const auto first = waitFor("play", A);
    ASSERT_TRUE(first.has_value());
    const auto device = first->device;
    if (k.phase == Phase::Lingering) {
        drain(device);
        std::this_thread::sleep_for(300ms);  // past the player's next look at the device
    }
    if (k.phase == Phase::Closing || k.phase == Phase::LongAfter) {
        {
            std::lock_guard lock(state->mutex);
            state->closeBlocked = k.phase == Phase::Closing;  // a close that drains for long
        }
        drain(device);
        ASSERT_TRUE(waitFor(k.phase == Phase::Closing ? "closing" : "close"));
        if (k.phase == Phase::LongAfter) std::this_thread::sleep_for(200ms);
    }
    p->play(b);
    const auto second = waitFor("play", B);
    ASSERT_TRUE(second.has_value()) << "the request was lost";
    if (k.sameDevice) {
        EXPECT_EQ(second->device, device);
        EXPECT_EQ(count("open"), 1u);
        EXPECT_GE(count("silence"), 1u) << "the first sound was cut off";
    } else {
        EXPECT_NE(second->device, device) << "a device being closed is not played on";
    }
    if (k.phase == Phase::Closing) {
        EXPECT_EQ(count("close"), 0u) << "the new sound did not wait for the close";
        {
            std::lock_guard lock(state->mutex);
            state->closeBlocked = false;
        }
        state->changed.notify_all();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPhase, PhaseTest,
                         ::testing::Values(PhaseCase{"WhileSounding", Phase::Sounding, true},
                                           PhaseCase{"AfterTheQueueRanOut", Phase::Lingering, true},
                                           PhaseCase{"WhileTheDeviceCloses", Phase::Closing, false},
                                           PhaseCase{"LongAfter", Phase::LongAfter, false},
                                           PhaseCase{"WhileTheServerIsFrozen", Phase::Opening, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SoundPlayerTest, ABadFileSilencesTheSoundPlaying) {
    auto p = player();
    p->play(a);
    const auto first = waitFor("play", A);
    ASSERT_TRUE(first.has_value());
    p->play(dir.file("missing.wav"));
    ASSERT_TRUE(waitFor("silence"));
    p->play(c);
    ASSERT_TRUE(waitFor("play", C));
    EXPECT_EQ(count("play"), 2u);
}

TEST_F(SoundPlayerTest, AnIdlePlayerClosesItsDeviceOnAnotherThreadAndThenSleeps) {
    auto p = player(20ms);
    p->play(c);
    const auto played = waitFor("play", C);
    ASSERT_TRUE(played.has_value());
    const auto playerThread = played->thread;
    drain(played->device);
    const auto closed = waitFor("close");
    ASSERT_TRUE(closed.has_value());
    EXPECT_NE(closed->thread, playerThread) << "a close that drains would hold up the next sound";
    std::size_t looks = 0;
    {
        std::lock_guard lock(state->mutex);
        looks = state->looks;
    }
    std::this_thread::sleep_for(500ms);
    std::lock_guard lock(state->mutex);
    EXPECT_EQ(state->looks, looks) << "with no device open the player must not wake";
}

TEST_F(SoundPlayerTest, AfterTheServerWentAwayTheNextSoundStartsTheSoundSystemAnew) {
    auto p = player();
    p->play(a);
    const auto first = waitFor("play", A);
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(count("restart"), 1u);
    {
        std::lock_guard lock(state->mutex);
        state->lost[first->device] = true;
    }
    ASSERT_TRUE(waitFor("close")) << "a dead device is let go";
    p->play(b);
    ASSERT_TRUE(waitFor("play", B));
    EXPECT_EQ(count("restart"), 2u);

    // A server that was not back yet: open fails, the player tries anew.
    {
        std::lock_guard lock(state->mutex);
        state->opensToFail = 1;
        state->lost[state->lastDevice] = true;
    }
    ASSERT_TRUE(waitFor("close", 0, 3s, 2));
    p->play(c);
    ASSERT_TRUE(waitFor("play", C));
    EXPECT_EQ(count("open failed"), 1u);
}

TEST_F(SoundPlayerTest, ADeviceFoundDeadWhenASoundIsAskedForIsReplaced) {
    auto p = player();  // long linger: the player is not looking when the device dies
    p->play(a);
    const auto first = waitFor("play", A);
    ASSERT_TRUE(first.has_value());
    drain(first->device);
    std::this_thread::sleep_for(300ms);
    {
        std::lock_guard lock(state->mutex);
        state->lost[first->device] = true;
    }
    p->play(b);
    const auto second = waitFor("play", B);
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(second->device, first->device);
    EXPECT_EQ(count("restart"), 2u) << "the sound system is started anew";
}

// The chooser hands out another output after a failure (the server came
// back, or went and left ALSA): a device of the first output still waiting
// to be closed once the player has moved on is closed on the first, and the
// next sound plays on the other.
TEST_F(SoundPlayerTest, ADeviceIsClosedOnTheOutputThatOpenedItWhenTheNextSoundGoesToAnother) {
    FakeOutput first(state, "first"), second(state, "second");
    auto p = std::make_unique<sound::SoundPlayer>(
        std::make_unique<ListedOutputs>(state, std::vector<SoundOutput*>{&first, &second}), sound::PlayerTiming{20ms});
    {
        std::lock_guard lock(state->mutex);
        state->closeBlocked = true;  // the closer waits on the first device closed
    }
    p->play(a);
    const auto one = waitFor("play", A);
    ASSERT_TRUE(one.has_value());
    drain(one->device);
    ASSERT_TRUE(waitFor("closing"));
    p->play(c);
    const auto two = waitFor("play", C);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(two->output, "first");
    {
        std::lock_guard lock(state->mutex);
        state->lost[two->device] = true;  // let go, to be closed after the first
    }
    p->play(b);
    const auto three = waitFor("play", B);
    ASSERT_TRUE(three.has_value());
    EXPECT_EQ(three->output, "second");
    {
        std::lock_guard lock(state->mutex);
        state->closeBlocked = false;
    }
    state->changed.notify_all();
    const auto closed = waitFor("close", 0, 3s, 2);
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(closed->device, two->device);
    EXPECT_EQ(closed->output, "first") << "closed on the output in use, not on the one that opened it";
    p.reset();
    EXPECT_EQ(count("close", 0, "second"), 1u) << "the device of the second closed on it";
}

TEST_F(SoundPlayerTest, WithNoSoundAtAllEachSoundAsksForItAgain) {
    FakeOutput output(state);
    auto p = std::make_unique<sound::SoundPlayer>(
        std::make_unique<ListedOutputs>(state, std::vector<SoundOutput*>{nullptr, nullptr, &output}));
    p->play(a);
    ASSERT_TRUE(waitFor("choose", 0, 3s, 2)) << "the sound did not ask for a sound system";
    p->play(b);
    ASSERT_TRUE(waitFor("play", B)) << "the sound system that came was not played on";
    EXPECT_EQ(count("choose"), 3u) << "once at the start and once at each sound";
    EXPECT_EQ(count("play"), 1u);
    EXPECT_EQ(count("open"), 1u);
}

}  // namespace
