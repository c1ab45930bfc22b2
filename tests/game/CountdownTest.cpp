// The countdown counts ticks and ends the run on the first tick after 00:00:00.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace quintavo::test {
namespace {

class CountdownTest : public GameFixture {
protected:
    void ticks(int n) {
        for (int i = 0; i < n; ++i) game.countdown.CountdownTick();
    }
};

TEST_F(CountdownTest, ArmingShowsFifteenMinutesAndStartsTheTimer) {
    platform.timer1 = false;
    game.countdown.StartCountdown();
    EXPECT_TRUE(platform.timer1);
    EXPECT_EQ(platform.caption(Label::lblconto), "00:15:00");
    EXPECT_EQ(game.state.Minutes, 15);
    EXPECT_EQ(game.state.Seconds, 0);
    EXPECT_EQ(game.state.RemainingSeconds, 900);
}

TEST_F(CountdownTest, EachTickTakesOneSecondOffTheClock) {
    const struct {
        int tick;
        const char* shown;
    } table[] = {{1, "00:14:59"}, {59, "00:14:01"}, {60, "00:14:00"}, {61, "00:13:59"},
                 {600, "00:05:00"}, {899, "00:00:01"}, {900, "00:00:00"}};
    game.countdown.StartCountdown();
    int done = 0;
    for (const auto& row : table) {
        ticks(row.tick - done);
        done = row.tick;
        EXPECT_EQ(platform.caption(Label::lblconto), row.shown) << "tick " << row.tick;
        EXPECT_EQ(game.state.RemainingSeconds, 900 - row.tick);
        const GameState& s = game.state;
        EXPECT_EQ(static_cast<float>((s.Hours * 60 + s.Minutes) * 60) + s.Seconds, s.RemainingSeconds);
    }
    EXPECT_TRUE(platform.timer1);
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(CountdownTest, TickNineHundredOneStopsTheTimerFirstAndSaysGoodbye) {
    game.countdown.StartCountdown();
    ticks(900);
    platform.onBox = [&](const Box&) { EXPECT_FALSE(platform.timer1); };
    EXPECT_THROW(game.countdown.CountdownTick(), EndOfProgram);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0], (Box{Box::Message, "Ciao a presto. Ore 0", "Data 20/12/26"}));
    EXPECT_EQ(platform.caption(Label::lblconto), "00:00:00");
    EXPECT_EQ(game.state.RemainingSeconds, 0);
}

TEST_F(CountdownTest, TimeRunningOutDuringTheSuccessMessageEndsTheRunOnTopOfIt) {
    game.countdown.StartCountdown();
    ticks(890);
    drawNote(4);
    int ticksInBox = 0;
    platform.onBox = [&](const Box& box) {
        if (box.text.rfind("Bravo", 0) != 0) return;
        // The child reads the message for a while; the clock goes on.
        for (; ticksInBox < 20 && platform.timer1; ++ticksInBox) game.countdown.CountdownTick();
    };
    EXPECT_THROW(game.quiz.KeyClicked(4), EndOfProgram);
    EXPECT_EQ(ticksInBox, 10);  // the eleventh tick never came back
    EXPECT_EQ(platform.boxes.back().text, "Ciao a presto. Ore 0");
    // The answer behind the box never went on.
    EXPECT_TRUE(platform.shownHeads().empty());
    EXPECT_EQ(game.state.CorrectCount, 0);
    EXPECT_TRUE(platform.keys[4]);
}

}  // namespace
}  // namespace quintavo::test
