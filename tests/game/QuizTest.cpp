// The note quiz: its four states, every transition, and the edge cases.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/NoteTable.h"

namespace quintavo::test {
namespace {

enum class Event { NewSound, KeyOfCurrentNote, OtherKey, HighKey };

struct Transition {
    QuizState from;
    Event event;
    QuizState to;
    int correct, wrong;  // change of the counters
    bool awaited;        // a drawn note still waits for its right answer
};

class QuizTest : public GameFixture {
protected:
    // Brings the quiz into a state, with note 3 as the current note once drawn.
    void enter(QuizState s) {
        if (s == QuizState::BeforeFirstNote) return;
        drawNote(3);
        if (s == QuizState::Searching) game.quiz.KeyClicked(5);
        if (s == QuizState::Answered) game.quiz.KeyClicked(3);
    }

    void fire(Event e) {
        const std::int16_t current = game.state.CurrentNote == 0 ? 1 : game.state.CurrentNote;
        switch (e) {
            case Event::NewSound: drawNote(6); break;
            case Event::KeyOfCurrentNote: game.quiz.KeyClicked(current); break;
            case Event::OtherKey: game.quiz.KeyClicked(static_cast<std::int16_t>(current % 8 + 1)); break;
            case Event::HighKey: game.quiz.KeyClicked(10); break;
        }
    }
};

TEST_F(QuizTest, EveryTransitionOfTheQuizLeadsWhereTheTableSays) {
    const Transition table[] = {
        {QuizState::BeforeFirstNote, Event::NewSound, QuizState::Listening, 0, 0, true},
        {QuizState::BeforeFirstNote, Event::KeyOfCurrentNote, QuizState::Answered, 1, 0, false},
        {QuizState::BeforeFirstNote, Event::OtherKey, QuizState::Searching, 0, 1, false},
        {QuizState::BeforeFirstNote, Event::HighKey, QuizState::Searching, 0, 1, false},
        {QuizState::Listening, Event::NewSound, QuizState::Listening, 0, 0, true},
        {QuizState::Listening, Event::KeyOfCurrentNote, QuizState::Answered, 1, 0, false},
        {QuizState::Listening, Event::OtherKey, QuizState::Searching, 0, 1, true},
        {QuizState::Listening, Event::HighKey, QuizState::Searching, 0, 1, true},
        {QuizState::Searching, Event::KeyOfCurrentNote, QuizState::Answered, 1, 0, false},
        {QuizState::Searching, Event::OtherKey, QuizState::Searching, 0, 1, true},
        {QuizState::Answered, Event::NewSound, QuizState::Listening, 0, 0, true},
    };
    for (const Transition& t : table) {
        FakePlatform fresh;
        platform = fresh;
        game.state = GameState{};
        enter(t.from);
        SCOPED_TRACE(std::string("from ") + name(t.from) + ", event " + std::to_string(static_cast<int>(t.event)));
        ASSERT_EQ(quizState(), t.from);
        const int correct = game.state.CorrectCount, wrong = game.state.WrongCount;
        fire(t.event);
        EXPECT_EQ(quizState(), t.to);
        EXPECT_EQ(game.quiz.NoteAwaited(), t.awaited);
        EXPECT_EQ(game.state.CorrectCount, correct + t.correct);
        EXPECT_EQ(game.state.WrongCount, wrong + t.wrong);
        EXPECT_EQ(platform.caption(Label::lblScore), std::to_string(game.state.CorrectCount));
        EXPECT_EQ(platform.caption(Label::lblScore1), std::to_string(game.state.WrongCount));
    }
}

TEST_F(QuizTest, NewSoundMapsTheDrawOntoTheEightNotesAndPlaysThem) {
    const struct {
        float r;
        int note;
        const char* name;
    } table[] = {{0.0f, 1, "do"},   {0.1249f, 1, "do"}, {0.125f, 2, "re"}, {0.3f, 3, "mi"},  {0.4f, 4, "fa"},
                 {0.55f, 5, "sol"}, {0.7f, 6, "la"},    {0.8f, 7, "si"},   {0.875f, 8, "do"}, {0.99999994f, 8, "do"}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.r);
        platform.sounds.clear();
        platform.draws.push_back(row.r);
        game.quiz.NewSound();
        EXPECT_EQ(game.state.CurrentNote, row.note);
        EXPECT_EQ(game.state.CurrentNoteName, row.name);
        EXPECT_EQ(platform.sounds, std::vector<std::string>{sound(std::to_string(row.note) + ".wav")});
    }
    EXPECT_EQ(game.state.CorrectCount + game.state.WrongCount, 0);
}

TEST_F(QuizTest, ACorrectAnswerPlaysTheSuccessSoundAndNamesTheNoteBeforeTheHeadAppears) {
    drawNote(3);
    platform.sounds.clear();
    platform.onBox = [&](const Box&) {
        // While the message is open nothing else has changed yet.
        EXPECT_TRUE(platform.shownHeads().empty());
        EXPECT_EQ(game.state.CorrectCount, 0);
        EXPECT_TRUE(platform.keys[1]);
    };
    game.quiz.KeyClicked(3);
    EXPECT_EQ(platform.sounds, (std::vector<std::string>{sound("3.wav"), sound("(note).wav")}));
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0], (Box{Box::Message, "Bravo sei davvero un musicista formidabile. La nota è mi", {}}));
    EXPECT_EQ(platform.shownHeads(), std::vector<int>{3});
    for (int key = 1; key <= 11; ++key) EXPECT_FALSE(platform.keys[key]) << key;
    EXPECT_TRUE(platform.command1);
    EXPECT_EQ(platform.command1Colour, Cyan);
}

TEST_F(QuizTest, BothDosEndTheMessageWithDoAndNoteOneBringsItsLedgerLine) {
    for (int note : {1, 8}) {
        SCOPED_TRACE(note);
        platform.boxes.clear();
        drawNote(note);
        EXPECT_FALSE(platform.line6);
        game.quiz.KeyClicked(static_cast<std::int16_t>(note));
        EXPECT_EQ(platform.boxes.back().text, std::string(SuccessMessage) + "do");
        EXPECT_EQ(platform.shownHeads(), std::vector<int>{note});
        EXPECT_EQ(platform.line6, note == 1);
    }
    drawNote(2);
    EXPECT_FALSE(platform.line6);
    EXPECT_TRUE(platform.shownHeads().empty());
}

TEST_F(QuizTest, AKeyBeforeAnyNoteIsJudgedAgainstNoteOneWithAnEmptyName) {
    game.quiz.KeyClicked(4);
    EXPECT_EQ(game.state.CurrentNote, 1);
    EXPECT_EQ(game.state.WrongCount, 1);
    EXPECT_FALSE(platform.command1);
    EXPECT_EQ(platform.command1Colour, White);
    game.quiz.KeyClicked(1);
    EXPECT_EQ(platform.boxes.back().text, std::string(SuccessMessage));
    EXPECT_EQ(game.state.CorrectCount, 1);
    EXPECT_EQ(platform.shownHeads(), std::vector<int>{1});
    EXPECT_TRUE(platform.line6);
}

TEST_F(QuizTest, ReplayPlaysTheCurrentNoteAndNothingBeforeTheFirst) {
    game.quiz.ReplayNote();
    EXPECT_EQ(platform.sounds.back(), sound("0.wav"));  // the folder holds no such file: silence
    game.quiz.KeyClicked(9);
    game.quiz.ReplayNote();
    EXPECT_EQ(platform.sounds.back(), sound("1.wav"));
    drawNote(7);
    const auto before = quizState();
    game.quiz.ReplayNote();
    EXPECT_EQ(platform.sounds.back(), sound("7.wav"));
    EXPECT_EQ(quizState(), before);
}

TEST_F(QuizTest, HighKeysAreAlwaysWrongAndStayOffAfterTheFirstCorrectAnswer) {
    drawNote(2);
    for (std::int16_t key : std::initializer_list<std::int16_t>{9, 10, 11, 10}) {
        platform.sounds.clear();
        game.quiz.KeyClicked(key);
        EXPECT_EQ(platform.sounds, std::vector<std::string>{sound(std::to_string(key) + ".wav")});
    }
    EXPECT_EQ(game.state.WrongCount, 4);
    EXPECT_EQ(platform.caption(Label::lblScore1), "4");
    game.quiz.KeyClicked(2);
    drawNote(5);
    for (int key = 9; key <= 11; ++key) EXPECT_FALSE(platform.keys[key]) << key;
    for (int key = 1; key <= 8; ++key) EXPECT_TRUE(platform.keys[key]) << key;
}

TEST_F(QuizTest, CountersStopAtTheirLimitInsteadOfOverflowing) {
    game.state.CorrectCount = 32767;
    game.state.WrongCount = 32767;
    drawNote(4);
    game.quiz.KeyClicked(5);
    game.quiz.KeyClicked(4);
    EXPECT_EQ(game.state.CorrectCount, 32767);
    EXPECT_EQ(game.state.WrongCount, 32767);
    EXPECT_EQ(platform.caption(Label::lblScore), "32767");
    EXPECT_FALSE(platform.ended);
}

TEST_F(QuizTest, NewSoundSeedsWithTheCurrentNoteAndStillDrawsEveryNote) {
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        const std::int16_t previous = game.state.CurrentNote;
        game.quiz.NewSound();
        EXPECT_EQ(platform.seeds.back(), previous);
        drawn.insert(game.state.CurrentNote);
    }
    EXPECT_EQ(drawn.size(), 8u);
}

}  // namespace
}  // namespace quintavo::test
