// The Windows program's sounds: the twelve files rendered on the build
// machine, in suoni\ beside the program, and nothing else there; each one a
// sound that the player reads through the Windows file calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "ProgramFolder.h"
#include "TestWavs.h"
#include "sound/SoundFile.h"
#include "sound/SoundOutput.h"

namespace {

std::set<std::string> soundNames() {
    std::set<std::string> names;
    std::istringstream all(QUINTAVO_SOUND_NAMES);
    for (std::string name; std::getline(all, name, '|');) names.insert(name);
    return names;
}

TEST(SoundsBesideTheProgram, AreTheTwelveSoundsAndNothingElse) {
    const std::string folder = programFolder() + "suoni";
    ASSERT_TRUE(std::filesystem::is_directory(testfiles::pathOf(folder)));
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(testfiles::pathOf(folder)))
        found.insert(testfiles::utf8Of(entry.path().filename()));
    EXPECT_EQ(soundNames().size(), 12u);
    EXPECT_EQ(found, soundNames());
}

TEST(SoundsBesideTheProgram, EachIsASoundThePlayerReads) {
    for (const std::string& name : soundNames()) {
        const auto samples = sound::readSoundFile(programFolder() + "suoni\\" + name);
        ASSERT_TRUE(samples.has_value()) << name;
        EXPECT_GT(samples->size(), static_cast<std::size_t>(sound::BytesPerSecond / 2)) << name << " lasts half a second at least";
    }
}

}  // namespace
