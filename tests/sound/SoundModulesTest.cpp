// The sound systems live in modules loaded when the player first asks for
// them, here against SDL's disk driver: the sounds asked while the module
// loads are heard, the last one; the game loads the module once its window
// is up, before any sound; a missing module is silence, and the player asks
// for it again at each sound. A module, once loaded, stays in its process:
// the tests that watch one load run in a process of their own, however the
// test program is run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "DesktopPlayer.h"
#include "DiskAudioTest.h"
#include "SpyOutput.h"
#include "TestWavs.h"
#include "shells/desktop/DesktopPlatform.h"
#include "sound/DesktopSoundOutput.h"
#include "sound/LoadedOutput.h"

namespace {

using namespace std::chrono_literals;

std::string sound(const char* file) { return std::string(QUINTAVO_SOUND_DIR) + "/" + file; }

// The last samples of a sound file.
std::string endOf(const char* file) {
    std::string pcm = testfiles::readFile(sound(file));
    EXPECT_GT(pcm.size(), 44u) << file;
    pcm.erase(0, std::min<std::size_t>(44, pcm.size()));  // the renderer writes a plain 44-byte header
    while (!pcm.empty() && pcm.back() == 0) pcm.pop_back();
    return pcm.substr(pcm.size() - std::min<std::size_t>(4000, pcm.size()));
}

bool contains(const std::string& haystack, const std::string& needle) { return haystack.find(needle) != std::string::npos; }

// Whether SDL's output module is mapped into this process.
bool moduleLoaded() { return contains(testfiles::readFile("/proc/self/maps"), "quintavo_sdl_sound.so"); }

class SoundModulesTest : public DiskAudioTest {
protected:
    // Runs `body` in a fresh process of this program, where no module has
    // been loaded yet: the child runs the test again from its start up to
    // here, then `body`, which tells what went wrong, or nothing.
    void inAFreshProcess(const std::function<std::string()>& body) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                const std::string wrong = moduleLoaded() ? "the module was already there" : body();
                dir.remove();  // exit() leaves the fixture's folder behind
                std::fprintf(stderr, "%s\n", wrong.c_str());
                std::exit(wrong.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
};

TEST_F(SoundModulesTest, TheSoundsAskedWhileTheModuleLoadsAreHeardTheLastOne) {
    inAFreshProcess([this]() -> std::string {
        // The device is closed after each sound, and the disk driver starts
        // its file anew at each opening: what one sound left is read before
        // the next.
        std::string first, second;
        {
            DesktopPlayer player;  // the modules beside this program, as beside the game
            player.play(sound("1.wav"));
            player.play(sound("5.wav"));  // before the module can be there
            std::this_thread::sleep_for(2200ms);
            first = heard();
            player.play(sound("6.wav"));  // with the module loaded
            std::this_thread::sleep_for(2200ms);
        }
        second = heard();
        if (contains(first, endOf("1.wav"))) return "the first sound played, though replaced before it could sound";
        if (!contains(first, endOf("5.wav"))) return "the sound asked while the module loaded was not heard";
        if (!contains(second, endOf("6.wav"))) return "the sound asked once the module was there was not heard";
        return {};
    });
}

// The platform of both desktops, with no window and the desktop's own sound
// system: what the game starts its sound with.
class SoundOnlyPlatform : public desktop::DesktopPlatform {
public:
    SoundOnlyPlatform()
        : DesktopPlatform([](window::Controller&) -> window::Shell& { std::abort(); },
                          [] { return std::make_unique<sound::DesktopSoundOutput>(); }) {}
    std::string programFolder() override { return {}; }
    std::string recordsDirectory() override { return {}; }
    float timeOfDay() override { return 0; }
    quintavo::CalendarDate today() override { return {}; }
    void openMicrophone() override { std::abort(); }
    void closeMicrophone() override { std::abort(); }
    bool listeningWasOn() override { return false; }
    void rememberListening(bool) override { std::abort(); }

protected:
    void showMessage(const window::Box&) override { std::abort(); }
    std::string askText(const window::Box&) override { std::abort(); }
    [[noreturn]] void endProgram() override { std::abort(); }
    void post(std::function<void()>) override { std::abort(); }
};

TEST_F(SoundModulesTest, TheGameLoadsTheModuleBeforeAnySoundAndPlaysNothing) {
    inAFreshProcess([this]() -> std::string {
        {
            SoundOnlyPlatform platform;
            platform.windowShown();
            platform.windowShown();  // a second call changes nothing
            for (int i = 0; i < 100 && !moduleLoaded(); ++i) std::this_thread::sleep_for(50ms);
            if (!moduleLoaded()) return "the module was not loaded once the window was up";
            std::this_thread::sleep_for(200ms);
            if (!heard().empty()) return "preloading played something";
            platform.playSound(sound("6.wav"));
            std::this_thread::sleep_for(2200ms);
        }
        if (!contains(heard(), endOf("6.wav"))) return "the sound after the preload was not heard";
        return {};
    });
}

TEST_F(SoundModulesTest, NoModuleIsSilence) {
    auto log = std::make_shared<SpyLog>();
    {
        sound::SoundPlayer player(
            std::make_unique<SpyOutput>(std::make_unique<sound::LoadedOutput>(dir.file("missing.so")), log));
        for (int i = 1; i <= 3; ++i) {
            player.play(sound("2.wav"));
            // Each sound asks for the sound system anew, so a module that comes is found.
            ASSERT_TRUE(log->waitFor("open", static_cast<std::size_t>(i))) << "the player stopped at sound " << i;
        }
    }
    EXPECT_GE(log->count("restart"), 4u) << "at its start and at each sound";
    EXPECT_EQ(log->countOf("restart", 1), 0u) << "a missing module found";
    EXPECT_EQ(log->countOf("open", 0), log->count("open")) << "a device opened without a module";
    EXPECT_EQ(log->count("play") + log->count("play failed"), 0u);
    EXPECT_TRUE(heard().empty());
}

}  // namespace
