#pragma once
// A run of the game on a records folder, with the fake's boxes and elements
// and the desktop's real record files, for the record files' tests on every
// desktop.
#include <string>
#include <vector>

#include "FakeDesktop.h"
#include "game/Game.h"
#include "game/RecordStore.h"
#include "records/WithRecordFiles.h"

namespace recordrun {

using RealFiles = records::WithRecordFiles<quintavo::test::FakeDesktop>;

// Started on the folder by the player `name`; ends with a score of its own.
struct RealRun {
    RealFiles platform;
    quintavo::Game game{platform};
    explicit RealRun(const std::string& folder, const std::string& name = "Anna") {
        platform.recordsDir = folder;
        platform.names.push_back(name);
        game.run.StartRun();
    }
    // Right answers as a player gives them: note 2 drawn, then its key clicked.
    void answerRight(int times) {
        for (int i = 0; i < times; ++i) {
            platform.draws.push_back(1.5f / 8.0f);
            game.quiz.NewSound();
            game.quiz.KeyClicked(2);
        }
    }
    void exit() {
        try {
            game.run.ExitRun();
        } catch (const quintavo::test::EndOfProgram&) {
        }
    }
    void scoreAndExit(int score) {
        platform.captions[quintavo::Label::lblScore] = std::to_string(score);
        exit();
    }
    std::vector<quintavo::test::Box> boxesFrom(std::size_t from) const {
        return {platform.boxes.begin() + static_cast<long>(from), platform.boxes.end()};
    }
};

// A run starting on the folder, as the next copy of the game would.
struct NextStart : RealRun {
    explicit NextStart(const std::string& folder) : RealRun(folder, "Luca") {}
};

// The record store alone on a folder (named with its separator at the end),
// as at the start of a run: the files are there before the first save.
struct RecordWriter {
    RealFiles platform;
    quintavo::GameState state;
    quintavo::RecordStore records{state, platform};
    explicit RecordWriter(const std::string& folder) {
        state.RecordDir = folder;
        records.EnsureRecordFiles();
        records.EndReading();
    }
};

}  // namespace recordrun
