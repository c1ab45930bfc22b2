// Each event of the window runs its one operation, and the keyboard works
// as on any desktop: Enter is New sound unless another button has the focus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include "FakePlatform.h"
#include "game/Game.h"
#include "shells/qt/EventWiring.h"
#include "shells/qt/Form1.h"
#include "game/MenuCommands.h"

namespace quintavo::test {
namespace {

class EventTableTest : public ::testing::Test {
protected:
    Form1 form;
    FakePlatform platform;
    Game game{platform};
    MenuCommands menu{game.state, platform};

    void SetUp() override {
        connectEvents(form, game, menu);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    QWidget* e(std::string_view name) { return form.element(name); }
    std::string lastSound() const { return platform.sounds.empty() ? "" : platform.sounds.back(); }
    std::string sound(const std::string& file) const { return platform.folder + "/suoni/" + file; }
};

TEST_F(EventTableTest, ButtonsKeysTimerAndMenuRunTheirOperations) {
    platform.draws.push_back(0.3f);  // mi
    QTest::mouseClick(form.command1(), Qt::LeftButton);
    EXPECT_EQ(lastSound(), sound("3.wav"));
    QTest::mouseClick(form.whiteKey(5), Qt::LeftButton);
    EXPECT_EQ(lastSound(), sound("5.wav"));
    EXPECT_EQ(game.state.WrongCount, 1);
    QTest::mouseClick(form.command4(), Qt::LeftButton);
    EXPECT_EQ(lastSound(), sound("3.wav"));
    platform.sounds.clear();
    form.menuEntry("ripeti")->trigger();
    EXPECT_EQ(lastSound(), sound("3.wav"));

    // Black keys, labels and the informational entries run nothing.
    platform.sounds.clear();
    for (int k = 1; k <= 7; ++k) QTest::mouseClick(form.blackKey(k), Qt::LeftButton);
    for (const char* entry : {"scuola", "via", "cont"}) form.menuEntry(entry)->trigger();
    QTest::mouseClick(form.label(Label::lblScore), Qt::LeftButton);
    EXPECT_TRUE(platform.sounds.empty());
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(game.state.WrongCount, 1);

    game.countdown.StartCountdown();
    form.timer1()->start(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return platform.caption(Label::lblconto) != "00:15:00"; }, 2000));
    form.timer1()->stop();
    EXPECT_EQ(platform.caption(Label::lblconto).substr(0, 6), "00:14:");

    for (const char* entry : {"esatte", "sbagliate", "help"}) form.menuEntry(entry)->trigger();
    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_EQ(platform.boxes[0].text, "Esatte 0");
    EXPECT_EQ(platform.boxes[1].text, "Errate 1");
    EXPECT_EQ(platform.boxes[2].text, std::string(HelpText));

    platform.captions[Label::lblnome1] = "Anna";
    platform.captions[Label::lblpunti] = "";
    EXPECT_THROW(form.menuEntry("exit")->trigger(), EndOfProgram);
    EXPECT_EQ(platform.boxes.back().text, "Ciao Anna, alla prossima sfida!");
}

TEST_F(EventTableTest, EnterIsNewSoundOnlyWhileItIsEnabledAndNoOtherButtonHasTheFocus) {
    e("Picture2")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(platform.sounds.size(), 1u) << "Enter clicked New sound";
    const std::string note = lastSound();

    // With the focus on a key, Enter and Space click that key.
    form.whiteKey(9)->setFocus();
    QTest::keyClick(form.whiteKey(9), Qt::Key_Return);
    EXPECT_EQ(lastSound(), sound("9.wav"));
    form.whiteKey(10)->setFocus();
    QTest::keyClick(form.whiteKey(10), Qt::Key_Space);
    EXPECT_EQ(lastSound(), sound("10.wav"));
    EXPECT_EQ(game.state.WrongCount, 2);

    // The wrong keys disabled New sound: Enter now does nothing.
    form.command1()->setEnabled(platform.command1);
    ASSERT_FALSE(form.command1()->isEnabled());
    e("Picture2")->setFocus();
    const std::size_t before = platform.sounds.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(platform.sounds.size(), before);
    EXPECT_NE(note, "");
}

}  // namespace
}  // namespace quintavo::test
