// What the window does is the same in every shell: the same events give the
// same operations, states, names, notices and focus. Written once, built
// into each shell's tests with that shell's harness (makeHarness), and run
// through the toolkit as a player meets it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "game/MenuCommands.h"
#include "game/Quiz.h"
#include "game/Run.h"
#include "game/RuntimeText.h"
#include "tests/shells/ShellHarness.h"

namespace focus {
inline void PrintTo(const Control& c, std::ostream* os) { *os << layout::keyOf(c.element, c.index); }
}  // namespace focus

namespace shells::test {
namespace {

using focus::Control;
using quintavo::Label;
using window::Key;

const Control NewSound{"Command1"}, Replay{"Command4"}, Staff{"Picture2"};
Control white(int n) { return {"Command2", n}; }
Control black(int n) { return {"Command3", n}; }
const layout::Element& element(const Control& c) { return layout::find(c.element, c.index); }

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A run started as the program starts it, for "Anna", with its record in a
// folder of its own; Timer1 ticks only when the test says.
class WindowConformance : public ::testing::Test {
protected:
    std::filesystem::path records;
    std::unique_ptr<ShellHarness> harness = makeHarness();
    Recorded& recorded = harness->recorded();
    window::WindowPlatform& platform = harness->platform();
    std::optional<window::Program> program;

    void SetUp() override {
        records = std::filesystem::temp_directory_path() /
                  ("quintavo-conformance-" + std::to_string(std::random_device{}()));
        recorded.recordsDir = records.string();
        recorded.names = {"Anna"};
        program.emplace(platform);
        program->start();
        platform.setTimer1Enabled(false);
        harness->tick();  // Timer1's own event, with its timer stopped: one tick
        recorded.boxes.clear();
    }
    void TearDown() override { std::filesystem::remove_all(records); }

    std::string sound(int key) const { return recorded.folder + "/suoni/" + std::to_string(key) + ".wav"; }
    std::string lastSound() const { return recorded.sounds.empty() ? "" : recorded.sounds.back(); }
    std::string name(const Control& c) { return harness->name(element(c)); }
    std::string name(std::string_view e) { return harness->name(layout::find(e)); }
    quintavo::GameState& state() { return program->game.state; }
};

TEST_F(WindowConformance, TheRunStartsWithTheFocusOnNewSoundAndItsTextsNamed) {
    EXPECT_EQ(harness->focus(), NewSound);
    EXPECT_EQ(name("Label1"), "Sfidante: Anna");
    EXPECT_EQ(name("lblconto"), "Tempo restante 00:14:59");
    EXPECT_EQ(name("Label2"), "Ancora nessun record");
    EXPECT_EQ(name("lblScore"), "Risposte esatte: 0");
    EXPECT_EQ(name(white(1)), "do basso");
    EXPECT_EQ(name(black(6)), "tasto nero tra do alto e re alto");
    EXPECT_EQ(name(NewSound), "Nuovo suono");
    EXPECT_EQ(harness->description(element(NewSound)),
              "Con la chiave di violino. Per ascoltare un nuovo suono cliccami.");
    EXPECT_EQ(name(Staff), "Pentagramma");
    EXPECT_EQ(harness->description(element(Staff)), "");
    EXPECT_TRUE(harness->notices().empty());
}

TEST_F(WindowConformance, EachEventRunsItsOperationAndNothingElseRunsAny) {
    recorded.draws.push_back(0.3f);  // mi
    harness->click(NewSound);
    EXPECT_EQ(lastSound(), sound(3));
    harness->click(white(5));
    EXPECT_EQ(lastSound(), sound(5));
    EXPECT_EQ(state().WrongCount, 1);
    harness->click(Replay);
    EXPECT_EQ(lastSound(), sound(3));
    recorded.sounds.clear();
    harness->clickMenu("ripeti");
    EXPECT_EQ(lastSound(), sound(3));

    // Black keys, the staff, a disabled New sound and the informational entries run nothing.
    recorded.sounds.clear();
    for (int k = 1; k <= 7; ++k) harness->click(black(k));
    harness->click(NewSound);
    harness->click(Staff);
    harness->click({"lblScore"});
    for (const char* entry : {"scuola", "via", "cont"}) harness->clickMenu(entry);
    EXPECT_TRUE(recorded.sounds.empty());
    EXPECT_TRUE(recorded.boxes.empty());
    EXPECT_EQ(state().WrongCount, 1);

    harness->tick();
    EXPECT_EQ(platform.caption(Label::lblconto), "00:14:58");
    EXPECT_EQ(name("lblconto"), "Tempo restante 00:14:58");

    for (const char* entry : {"esatte", "sbagliate", "help"}) harness->clickMenu(entry);
    ASSERT_EQ(recorded.boxes.size(), 3u);
    EXPECT_EQ(recorded.boxes[0].text, "Esatte 0");
    EXPECT_EQ(recorded.boxes[1].text, "Errate 1");
    EXPECT_EQ(recorded.boxes[2].text, std::string(quintavo::HelpText));

    // The end runs on the same stack as the event: delivered here directly.
    EXPECT_THROW(platform.controller().handle(events::Source::MenuClick, "exit"), EndOfProgram);
    EXPECT_EQ(recorded.boxes.back().text, "Ciao Anna, alla prossima sfida!");
}

TEST_F(WindowConformance, AWrongAnswerIsSaidAtOnceAndAKeyHeldDownIsOnePress) {
    recorded.draws.push_back(0.3f);  // mi
    harness->press(Key::Enter);  // New sound, the default button
    EXPECT_EQ(lastSound(), sound(3));
    harness->click(white(5));
    EXPECT_EQ(harness->focus(), white(5));
    EXPECT_FALSE(harness->enabled(NewSound));
    EXPECT_EQ(harness->notices(), std::vector<std::string>{"sbagliato, risposte errate: 1"});
    EXPECT_EQ(name("lblScore1"), "Risposte errate: 1");

    // Enter and Space click the focused key; held down, each is one press however long.
    harness->press(Key::Enter);
    harness->press(Key::Enter, 10);
    harness->pressSpace(10);
    EXPECT_EQ(state().WrongCount, 4);
    EXPECT_EQ(harness->notices(),
              (std::vector<std::string>{"sbagliato, risposte errate: 1", "sbagliato, risposte errate: 2",
                                        "sbagliato, risposte errate: 3", "sbagliato, risposte errate: 4"}));
    // Enter on the staff is New sound's, which answers nothing while disabled.
    platform.controller().setFocus(Staff);
    recorded.sounds.clear();
    harness->press(Key::Enter);
    EXPECT_TRUE(recorded.sounds.empty());

    // A right answer says nothing new; its box speaks.
    harness->click(white(3));
    ASSERT_EQ(recorded.boxes.size(), 1u);
    EXPECT_EQ(recorded.boxes[0].text, std::string(quintavo::SuccessMessage) + "mi");
    EXPECT_EQ(harness->notices().size(), 4u);
    EXPECT_EQ(name("lblScore"), "Risposte esatte: 1");
    // And Enter on the staff is New sound once more.
    platform.controller().setFocus(Staff);
    recorded.draws.push_back(0.9f);  // do alto
    harness->press(Key::Enter);
    EXPECT_EQ(lastSound(), sound(8));
}

TEST_F(WindowConformance, TabWalksTheDesignedOrderAndTheArrowsTheKeysInPitchOrder) {
    std::vector<Control> expected{NewSound};
    for (int k = 1; k <= 7; ++k) expected.push_back(white(k));
    for (int k = 1; k <= 4; ++k) expected.push_back(black(k));
    expected.push_back(white(8));
    expected.push_back(Staff);  // Picture1, under it, is no stop
    for (int k = 9; k <= 11; ++k) expected.push_back(white(k));
    for (int k = 5; k <= 7; ++k) expected.push_back(black(k));
    expected.push_back(Replay);
    expected.push_back(NewSound);  // round again
    std::vector<std::optional<Control>> seen{harness->focus()}, back{harness->focus()};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        harness->press(Key::Tab);
        seen.push_back(harness->focus());
    }
    EXPECT_EQ(seen, std::vector<std::optional<Control>>(expected.begin(), expected.end()));
    for (std::size_t i = 1; i < expected.size(); ++i) {
        harness->press(Key::Tab, window::Shift);
        back.push_back(harness->focus());
    }
    EXPECT_EQ(back, std::vector<std::optional<Control>>(expected.rbegin(), expected.rend()));

    const std::vector<Control> byPitch{white(1), black(1), white(2), black(2), white(3),  white(4),
                                       black(3), white(5), black(4), white(6), black(5),  white(7),
                                       white(8), black(6), white(9), black(7), white(10), white(11)};
    platform.controller().setFocus(white(1));
    std::vector<std::optional<Control>> up{harness->focus()}, down;
    for (std::size_t i = 1; i < byPitch.size(); ++i) {
        harness->press(Key::Right);
        up.push_back(harness->focus());
    }
    EXPECT_EQ(up, std::vector<std::optional<Control>>(byPitch.begin(), byPitch.end()));
    harness->press(Key::Right);  // the top end
    EXPECT_EQ(harness->focus(), white(11));
    for (std::size_t i = 1; i < byPitch.size(); ++i) {
        harness->press(Key::Left);
        down.push_back(harness->focus());
    }
    EXPECT_EQ(down, std::vector<std::optional<Control>>(byPitch.rbegin() + 1, byPitch.rend()));

    // With the white keys off, as after a right answer, both pass over them.
    for (std::int16_t k = 1; k <= 11; ++k) platform.setKeyEnabled(k, false);
    platform.controller().setFocus(black(2));
    harness->press(Key::Right);
    EXPECT_EQ(harness->focus(), black(3));
    platform.controller().setFocus(black(7));
    harness->press(Key::Right);  // only white keys above it
    EXPECT_EQ(harness->focus(), black(7));
    platform.controller().setFocus(black(4));
    harness->press(Key::Tab);
    EXPECT_EQ(harness->focus(), Staff);
    // The arrows are a key's alone: on New sound they move nothing.
    platform.controller().setFocus(NewSound);
    harness->press(Key::Right);
    EXPECT_EQ(harness->focus(), NewSound);
}

TEST_F(WindowConformance, AModifiedKeyDoesWhatTheWindowSaysWhateverTheShell) {
    using window::Modifiers;
    recorded.draws.push_back(0.3f);  // mi: key 2 is a wrong answer
    harness->click(NewSound);
    const struct {
        const char* keys;
        Key key;
        Modifiers modifiers;
        Control focus;  // where the focus is after it, from key 2
        int wrong;      // the wrong answers it gives
    } table[] = {
        {"Shift+Tab", Key::Tab, {.shift = true}, white(1), 0},
        {"Ctrl+Tab, the browser's and the desktop's", Key::Tab, {.control = true}, white(2), 0},
        {"Ctrl+Shift+Tab", Key::Tab, {.shift = true, .control = true}, white(2), 0},
        {"Shift+Enter", Key::Enter, {.shift = true}, white(2), 0},
        {"Ctrl+Enter", Key::Enter, {.control = true}, white(2), 0},
        {"Alt+Enter", Key::Enter, {.alt = true}, white(2), 0},
        {"Shift+Left", Key::Left, {.shift = true}, white(2), 0},
        {"Shift+Right", Key::Right, {.shift = true}, white(2), 0},
        {"Ctrl+Right", Key::Right, {.control = true}, white(2), 0},
        {"Alt+Left", Key::Left, {.alt = true}, white(2), 0},
        {"the logo key with Right", Key::Right, {.logo = true}, white(2), 0},
        // The same keys unmodified, beside them.
        {"Tab", Key::Tab, {}, white(3), 0},
        {"Left", Key::Left, {}, black(1), 0},
        {"Enter", Key::Enter, {}, white(2), 1},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.keys);
        platform.controller().setFocus(white(2));
        const int wrongBefore = state().WrongCount;
        harness->press(row.key, row.modifiers);
        EXPECT_EQ(harness->focus(), row.focus);
        EXPECT_EQ(state().WrongCount - wrongBefore, row.wrong);
    }
}

TEST_F(WindowConformance, AfterABoxTheFocusGoesWhereTheChildWantsIt) {
    // After a right answer, New sound, for the next note.
    recorded.draws.push_back(0.3f);  // mi
    harness->click(NewSound);
    harness->click(white(3));
    EXPECT_EQ(harness->focus(), NewSound);
    EXPECT_EQ(harness->description(element(Staff)), "sul pentagramma: mi");
    EXPECT_FALSE(harness->enabled(white(3)));

    // After any other box, back where it was.
    harness->click(Replay);
    harness->clickMenu("help");
    EXPECT_EQ(harness->focus(), Replay);

    // A control that is disabled gives the focus to the next Tab stop.
    recorded.draws.push_back(0.5f);  // sol
    harness->click(NewSound);
    harness->click(white(1));
    EXPECT_EQ(harness->focus(), white(1));
    platform.setKeyEnabled(1, false);
    EXPECT_EQ(harness->focus(), white(2));
    harness->clickMenu("sbagliate");
    EXPECT_EQ(harness->focus(), white(2));

    // New sound again: the heads go, and the staff says so.
    harness->click(white(5));
    EXPECT_EQ(harness->focus(), NewSound);
    EXPECT_EQ(harness->description(element(Staff)), "sul pentagramma: sol");
    harness->click(NewSound);
    EXPECT_EQ(harness->description(element(Staff)), "");
}

TEST_F(WindowConformance, TimeUpOverAnOpenBoxEndsTheRunAndTheOperationBehindNeverGoesOn) {
    platform.setCaption(Label::lblconto, "00:00:00");
    int ticks = 0;
    recorded.onBox = [&](const Box& box) {
        // The tick runs inside the box's wait, on the operation's own stack.
        if (box.text == quintavo::HelpText && ticks++ == 0)
            platform.controller().handle(events::Source::Tick, events::Timer1);
    };
    EXPECT_THROW(platform.controller().handle(events::Source::MenuClick, "help"), EndOfProgram);
    ASSERT_EQ(recorded.boxes.size(), 2u);
    EXPECT_EQ(recorded.boxes[1].text.rfind("Ciao a presto. Ore ", 0), 0u);
    EXPECT_EQ(recorded.boxes[1].title, "Data " + quintavo::shortDate(platform.today()));
}

TEST_F(WindowConformance, ARecordBeatenAtExitIsKeptAndSaid) {
    recorded.draws.push_back(0.3f);  // mi
    harness->click(NewSound);
    harness->click(white(3));
    EXPECT_THROW(platform.controller().handle(events::Source::MenuClick, "exit"), EndOfProgram);
    ASSERT_EQ(recorded.boxes.size(), 3u);
    EXPECT_EQ(recorded.boxes[1].text, "Ciao Anna, alla prossima sfida!");
    EXPECT_EQ(recorded.boxes[2].text, std::string(quintavo::RecordMessage));
    EXPECT_EQ(fileText(records / "note.txt"), "1\r\n");
    EXPECT_EQ(fileText(records / "nnote.txt"), "Anna\r\n");
}

}  // namespace
}  // namespace shells::test
