// A pasted name of any length: boxes show it shortened, the game keeps it whole.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/RuntimeText.h"

namespace quintavo::test {
namespace {

class LongNameTest : public GameFixture {};

TEST_F(LongNameTest, TheGreetingAndTheFarewellShortenTheNameWhileTheRecordKeepsItWhole) {
    std::string name;
    for (int i = 0; i < 2000; ++i) name += "Anna ";
    name += "Zoë";
    const std::string shown = shownName(name);
    ASSERT_LT(shown.size(), 220u);
    platform.names.push_back(name);
    game.run.StartRun();
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].text, " " + shown + " vediamo se sei un vero campione  ");
    EXPECT_EQ(platform.caption(Label::lblnome1), name);

    platform.draws.push_back((2 - 0.5f) / 8);
    game.quiz.NewSound();
    game.quiz.KeyClicked(2);
    const std::size_t before = platform.boxes.size();
    EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
    ASSERT_GT(platform.boxes.size(), before);
    EXPECT_EQ(platform.boxes[before].text, "Ciao " + shown + ", alla prossima sfida!");
    EXPECT_EQ(platform.fileBytes(game.state.RecordDir + "nnote.txt"), name + "\r\n") << "the record holder's whole name";
}

TEST_F(LongNameTest, ANameOfTwoHundredCharactersIsGreetedAsTyped) {
    const std::string name(200, 'z');
    platform.names.push_back(name);
    game.run.StartRun();
    EXPECT_EQ(platform.boxes.at(1).text, " " + name + " vediamo se sei un vero campione  ");
}

}  // namespace
}  // namespace quintavo::test
