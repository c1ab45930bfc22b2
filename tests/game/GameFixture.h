#pragma once
// A whole game against the fake platform, with helpers to read its state.
#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "game/Game.h"

namespace quintavo::test {

// The four states of the quiz, as the window shows them.
enum class QuizState { BeforeFirstNote, Listening, Searching, Answered, Inconsistent };

inline const char* name(QuizState s) {
    switch (s) {
        case QuizState::BeforeFirstNote: return "before the first note";
        case QuizState::Listening: return "listening";
        case QuizState::Searching: return "searching";
        case QuizState::Answered: return "answered";
        default: return "inconsistent";
    }
}

class GameFixture : public ::testing::Test {
protected:
    FakePlatform platform;
    Game game{platform};

    QuizState quizState() {
        const GameState& s = game.state;
        bool keysOn = true, keysOff = true;
        for (int k = 1; k <= 8; ++k) {
            keysOn = keysOn && platform.keys[k];
            keysOff = keysOff && !platform.keys[k];
        }
        const bool colourMatches = platform.command1Colour == (platform.command1 ? Cyan : White);
        const auto heads = platform.shownHeads();
        if (!colourMatches) return QuizState::Inconsistent;
        if (s.CurrentNote == 0 && keysOn && platform.command1 && heads.empty()) return QuizState::BeforeFirstNote;
        if (s.CurrentNote >= 1 && keysOn && platform.command1 && heads.empty()) return QuizState::Listening;
        if (s.CurrentNote >= 1 && keysOn && !platform.command1 && heads.empty()) return QuizState::Searching;
        if (s.CurrentNote >= 1 && keysOff && platform.command1 && heads == std::vector<int>{s.CurrentNote})
            return QuizState::Answered;
        return QuizState::Inconsistent;
    }

    // Draw a chosen note with New sound: r = (note - 0.5) / 8.
    void drawNote(int note) {
        platform.draws.push_back((static_cast<float>(note) - 0.5f) / 8.0f);
        game.quiz.NewSound();
    }

    std::string sound(const std::string& file) const { return platform.folder + "/suoni/" + file; }
};

}  // namespace quintavo::test
