// The menu entries show the counters and the help, and change nothing.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/MenuCommands.h"

namespace quintavo::test {
namespace {

class MenuCommandsTest : public GameFixture {
protected:
    MenuCommands menu{game.state, platform};
};

TEST_F(MenuCommandsTest, TheCountersAreShownFromTheGameStateInEveryQuizState) {
    const auto showBoth = [&] {
        platform.boxes.clear();
        const QuizState before = quizState();
        const GameState state = game.state;
        menu.ShowCorrectCount();
        menu.ShowWrongCount();
        EXPECT_EQ(quizState(), before);
        EXPECT_EQ(game.state.CorrectCount, state.CorrectCount);
        EXPECT_EQ(game.state.CurrentNote, state.CurrentNote);
        std::vector<std::string> texts;
        for (const Box& b : platform.boxes) {
            EXPECT_EQ(b.title, std::nullopt);
            texts.push_back(b.text);
        }
        return texts;
    };
    EXPECT_EQ(showBoth(), (std::vector<std::string>{"Esatte 0", "Errate 0"}));
    for (int i = 0; i < 12; ++i) {
        drawNote(i % 8 + 1);
        if (i < 3) game.quiz.KeyClicked(static_cast<std::int16_t>((i + 1) % 8 + 1));
        EXPECT_FALSE(showBoth().empty());
        game.quiz.KeyClicked(static_cast<std::int16_t>(i % 8 + 1));
    }
    EXPECT_EQ(showBoth(), (std::vector<std::string>{"Esatte 12", "Errate 3"}));
    // The labels are not what the menu reads.
    platform.setCaption(Label::lblScore, "99");
    EXPECT_EQ(showBoth()[0], "Esatte 12");
}

TEST_F(MenuCommandsTest, HelpShowsItsTextWithoutAFullStop) {
    menu.ShowHelp();
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text,
              "Per iniziare a giocare clicca sul pulsante con la chiave di violino e poi suona sulla tastiera la "
              "nota ascoltata");
    EXPECT_TRUE(platform.sounds.empty());
}

}  // namespace
}  // namespace quintavo::test
