#pragma once
// A run of the game on a records folder, with the fake's boxes and elements
// and the desktop's real record files, for the record files' tests on every
// desktop.
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "game/Game.h"
#include "records/WithRecordFiles.h"

namespace recordrun {

using RealFiles = records::WithRecordFiles<quintavo::test::FakePlatform>;

// Started on the folder by the player `name`; ends with a score of its own.
struct RealRun {
    RealFiles platform;
    quintavo::Game game{platform};
    explicit RealRun(const std::string& folder, const std::string& name = "Anna") {
        platform.recordsDir = folder;
        platform.names.push_back(name);
        game.run.StartRun();
    }
    void scoreAndExit(int score) {
        platform.captions[quintavo::Label::lblScore] = std::to_string(score);
        try {
            game.run.ExitRun();
        } catch (const quintavo::test::EndOfProgram&) {
        }
    }
    std::vector<quintavo::test::Box> boxesFrom(std::size_t from) const {
        return {platform.boxes.begin() + static_cast<long>(from), platform.boxes.end()};
    }
};

// A run starting on the folder, as the next copy of the game would.
struct NextStart : RealRun {
    explicit NextStart(const std::string& folder) : RealRun(folder, "Luca") {}
};

}  // namespace recordrun
