// The sound systems live in modules loaded when the player first tries
// them (ModuleOutputs), here on a desktop with no sound server, whose sound
// goes through ALSA to the tests' clocked PCM (ClockedAlsa.h): the sounds
// asked while the module loads are heard, the last one; the game loads the
// module once its window is up, before any sound; a missing module is
// silence, and is looked for again at each sound, so one that comes is
// found. A module, once loaded, stays in its process: the tests that watch
// one load run in a process of their own, however the test program is run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ClockedAlsa.h"
#include "DesktopPlayer.h"
#include "SpyOutput.h"
#include "TestWavs.h"
#include "shells/desktop/DesktopPlatform.h"
#include "sound/ModuleOutputs.h"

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

// Whether ALSA's output module is mapped into this process.
bool moduleLoaded() { return contains(testfiles::readFile("/proc/self/maps"), "quintavo_alsa_sound.so"); }

class SoundModulesTest : public ::testing::Test {
protected:
    testfiles::TempDir dir;
    ClockedAlsa alsa{dir.path()};

    // No sound server answers.
    void SetUp() override { setenv("PULSE_SERVER", ("unix:" + dir.file("no-such-server")).c_str(), 1); }
    void TearDown() override { unsetenv("PULSE_SERVER"); }
    std::string heard() const { return alsa.played(); }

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
        {
            DesktopPlayer player;
            player.play(sound("1.wav"));
            player.play(sound("5.wav"));  // before the module can be there
            std::this_thread::sleep_for(2200ms);
            player.play(sound("6.wav"));  // with the module loaded
            std::this_thread::sleep_for(2200ms);
        }
        const std::string all = heard();
        if (contains(all, endOf("1.wav"))) return "the first sound played, though replaced before it could sound";
        if (!contains(all, endOf("5.wav"))) return "the sound asked while the module loaded was not heard";
        if (!contains(all, endOf("6.wav"))) return "the sound asked once the module was there was not heard";
        return {};
    });
}

// The platform of both desktops, with no window and the desktop's own sound
// system: what the game starts its sound with.
class SoundOnlyPlatform : public desktop::DesktopPlatform {
public:
    SoundOnlyPlatform()
        : DesktopPlatform([](window::Controller&) -> window::Shell& { std::abort(); },
                          [] { return std::make_unique<sound::ModuleOutputs>(); },
                          []() -> std::unique_ptr<sound::SoundCapture> { std::abort(); },
                          [](std::function<void()>) { std::abort(); }) {}
    std::string programFolder() override { return {}; }
    std::string recordsDirectory() override { return {}; }
    float timeOfDay() override { return 0; }
    quintavo::CalendarDate today() override { return {}; }
    bool listeningWasOn() override { return false; }
    void rememberListening(bool) override { std::abort(); }

protected:
    void showMessage(const window::Box&) override { std::abort(); }
    std::string askText(const window::Box&) override { std::abort(); }
    [[noreturn]] void endProgram() override { std::abort(); }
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
            if (!alsa.runs().empty()) return "preloading played something";
            platform.playSound(sound("6.wav"));
            std::this_thread::sleep_for(2200ms);
        }
        if (!contains(heard(), endOf("6.wav"))) return "the sound after the preload was not heard";
        return {};
    });
}

TEST_F(SoundModulesTest, WithoutASoundServerTheSoundGoesThroughAlsa) {
    const std::string pcm = testfiles::tone(0.4, 440), file = dir.file("a.wav");
    ASSERT_TRUE(testfiles::writeFile(file, testfiles::wavOf(pcm)));
    {
        DesktopPlayer player;
        player.play(file);
        std::this_thread::sleep_for(800ms);
    }
    EXPECT_EQ(heard(), pcm);
}

TEST_F(SoundModulesTest, NoModuleIsSilenceAndIsLookedForAgainAtEachSound) {
    auto log = std::make_shared<SpyLog>();
    {
        sound::SoundPlayer player(
            std::make_unique<SpyChooser>(std::make_unique<sound::ModuleOutputs>(std::vector{dir.file("missing.so")}), log));
        for (std::size_t i = 1; i <= 3; ++i) {
            player.play(sound("2.wav"));
            ASSERT_TRUE(log->waitFor("choose", i + 1)) << "the player stopped at sound " << i;
        }
    }
    EXPECT_EQ(log->countOf("choose", 1), 0u) << "a missing module found";

    // A module that comes is found at the next ask, and kept.
    const std::string late = dir.file("late.so");
    sound::ModuleOutputs outputs({late});
    EXPECT_EQ(outputs.choose(), nullptr);
    std::filesystem::copy_file(QUINTAVO_ALSA_MODULE, testfiles::pathOf(late));
    sound::SoundOutput* found = outputs.choose();
    ASSERT_NE(found, nullptr) << "the module that came was not found";
    EXPECT_EQ(outputs.choose(), found) << "the output made is kept";
}

}  // namespace
