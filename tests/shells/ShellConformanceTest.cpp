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
#include "window/Menu.h"
#include "tests/shells/ShellHarness.h"

namespace focus {
inline void PrintTo(const Control& c, std::ostream* os) { *os << layout::keyOf(c.element, c.index); }
}  // namespace focus
namespace layout {
inline void PrintTo(const Rect& r, std::ostream* os) { *os << r.x << "," << r.y << " " << r.width << " x " << r.height; }
}  // namespace layout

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

    void SetUp() override { start(); }
    void start() {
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

TEST_F(WindowConformance, EveryElementStandsWhereTheLayoutPutsIt) {
    const layout::Rect staff = harness->place(element(Staff));
    for (const layout::Element& e : layout::windowElements()) {
        SCOPED_TRACE(layout::keyOf(e.name, e.index));
        const layout::Rect designed = layout::pixelRect(e), placed = harness->place(e);
        if (e.flags & layout::AutoSize) {
            // Sized to its caption; where it stands is the design's.
            EXPECT_EQ(placed.x, designed.x);
            EXPECT_EQ(placed.y, designed.y);
        } else {
            EXPECT_EQ(placed, designed);
        }
    }
    const int border = layout::PictureBoxBorder;
    for (const layout::Element& e : layout::staffElements()) {
        SCOPED_TRACE(layout::keyOf(e.name, e.index));
        const layout::Rect r = layout::pixelRect(e);
        EXPECT_EQ(harness->place(e), (layout::Rect{staff.x + border + r.x, staff.y + border + r.y, r.width, r.height}));
    }
    // Spot checks of the twips: key 3 at 3360, the staff at 360, 600, the thick line under the keys.
    EXPECT_EQ(harness->place(element(white(3))), (layout::Rect{224, 237, 43, 202}));
    EXPECT_EQ(staff, (layout::Rect{24, 40, 673, 198}));
    EXPECT_EQ(harness->place(layout::find("Line8")).height, 6);
}

TEST_F(WindowConformance, AClickReachesTheElementOnTop) {
    using layout::px;
    const struct {
        const char* where;
        int x, y;
        Control reached;
    } table[] = {
        {"a black key over the two white keys it overlaps", px(2640) + 5, 300, black(1)},
        {"black key 7", px(7440) + 5, 300, black(7)},
        {"the overlap of white keys 1 and 2 belongs to the right one", px(2760) + 1, 400, white(2)},
        {"the overlap of white keys 8 and 9", px(6960) + 1, 400, white(9)},
        {"the overlap of white keys 10 and 11", px(8160) + 1, 400, white(11)},
        {"the staff's bottom edge lies over key 1", px(2160) + 10, 237, Staff},
        {"... and over black key 4", px(5040) + 5, 237, Staff},
        {"... and under key 9", px(6960) + 20, 237, white(9)},
        {"... and under black key 5", px(5640) + 5, 237, black(5)},
        {"the staff covers Picture1 whole", px(480) + 20, px(1200) + 20, Staff},
        {"New sound", px(8880) + 50, px(5280) + 50, NewSound},
    };
    for (const auto& row : table) EXPECT_EQ(harness->elementAt(row.x, row.y), row.reached) << row.where;
}

TEST_F(WindowConformance, ACounterGrowsToTheRightByItsDigitsAndNeverSlidesUnderTheKeyboard) {
    const layout::Element &score = layout::find("lblScore"), &wrong = layout::find("lblScore1");
    const layout::Rect designedScore = layout::pixelRect(score), designedWrong = layout::pixelRect(wrong);
    int width = harness->place(score).width;
    for (const char* caption : {"0", "12", "32767"}) {
        platform.setCaption(Label::lblScore, caption);
        const layout::Rect grown = harness->place(score);
        EXPECT_EQ(grown.x, designedScore.x) << caption;
        EXPECT_EQ(grown.y, designedScore.y) << caption;
        EXPECT_GE(grown.width, width) << caption;
        width = grown.width;
    }
    EXPECT_GT(width, designedScore.width);
    for (const char* caption : {"0", "12", "999"}) {
        platform.setCaption(Label::lblScore1, caption);
        EXPECT_EQ(harness->place(wrong).x, designedWrong.x) << caption;
    }
    // From a thousand wrong answers on, Line7 and key 1 stand where it would grow.
    for (const char* caption : {"1000", "32767"}) {
        platform.setCaption(Label::lblScore1, caption);
        EXPECT_EQ(harness->place(wrong).right(), harness->place(layout::find("Line7")).x) << caption;
    }
    platform.setCaption(Label::lblScore1, "5");
    EXPECT_EQ(harness->place(wrong), designedWrong);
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

namespace shells::test {
namespace {

// Listening by ear, with the microphone's events delivered as the shell's
// microphone delivers them.
class Listening : public WindowConformance {
protected:
    void turnOn() {
        harness->clickMenu(layout::ListeningEntry);
        ASSERT_TRUE(platform.controller().listening());
    }
    void draw(float r) {
        recorded.draws.push_back(r);
        harness->click(NewSound);
    }
    static constexpr int Do = 0, DoSharp = 1, Re = 2, Mi = 4, FaSharp = 6, Si = 11;
};

TEST_F(Listening, IsOffAtFirstAndItsEntryTurnsTheMicrophoneOnAndOff) {
    EXPECT_FALSE(harness->checked(layout::ListeningEntry));
    EXPECT_EQ(harness->meterValue(), std::nullopt);
    EXPECT_EQ(recorded.microphoneOpened, 0);
    harness->click(Replay);
    harness->clickMenu(layout::ListeningEntry);
    EXPECT_TRUE(harness->checked(layout::ListeningEntry));
    EXPECT_EQ(harness->meterValue(), 0);
    EXPECT_EQ(recorded.microphoneOpened, 1);
    EXPECT_TRUE(recorded.listeningOn) << "remembered for the next run";
    harness->hearLevel(0.42);
    EXPECT_EQ(harness->meterValue(), 42);
    EXPECT_EQ(harness->focus(), Replay);
    harness->clickMenu(layout::ListeningEntry);
    EXPECT_FALSE(harness->checked(layout::ListeningEntry));
    EXPECT_EQ(harness->meterValue(), std::nullopt);
    EXPECT_EQ(recorded.microphoneClosed, 1);
    EXPECT_FALSE(recorded.listeningOn);
    harness->hearLevel(0.9);  // one that was on its way
    EXPECT_EQ(harness->meterValue(), std::nullopt);
}

TEST_F(Listening, AHeldNoteIsAClickOfItsKeyOnlyWhileANoteIsWaitedFor) {
    turnOn();
    harness->hear(Mi);  // before any note
    EXPECT_TRUE(recorded.sounds.empty());
    EXPECT_EQ(state().WrongCount + state().CorrectCount, 0);

    draw(0.3f);  // mi
    harness->hear(Re);
    EXPECT_EQ(lastSound(), sound(2));
    EXPECT_EQ(state().WrongCount, 1);
    EXPECT_TRUE(harness->shownPressed(white(2)));
    EXPECT_EQ(harness->notices().back(), "ho sentito re, sbagliato, risposte errate: 1");
    // A black key answers nothing, as a click on it; it is shown and told.
    recorded.sounds.clear();
    harness->hear(DoSharp);
    EXPECT_TRUE(recorded.sounds.empty());
    EXPECT_EQ(state().WrongCount, 1);
    EXPECT_TRUE(harness->shownPressed(black(1)));
    EXPECT_EQ(harness->notices().back(), "ho sentito il tasto nero tra do e re");
    harness->hear(FaSharp);
    EXPECT_EQ(harness->notices().back(), "ho sentito il tasto nero tra fa e sol");

    harness->hear(Mi);
    ASSERT_EQ(recorded.boxes.size(), 1u);
    EXPECT_EQ(recorded.boxes[0].text, std::string(quintavo::SuccessMessage) + "mi");
    EXPECT_EQ(harness->notices().back(), "ho sentito mi") << "said before the box";
    EXPECT_EQ(state().CorrectCount, 1);
    EXPECT_EQ(harness->focus(), NewSound);
    // Answered: nothing more is waited for until New sound.
    harness->hear(Si);
    EXPECT_EQ(state().WrongCount, 1);
    EXPECT_EQ(recorded.boxes.size(), 1u);
    // A click still answers, listening or not.
    draw(0.8f);  // si
    harness->click(white(7));
    EXPECT_EQ(state().CorrectCount, 2);
}

TEST_F(Listening, DoIsDoAltoWhileDoAltoIsTheNoteToFindElseDoBasso) {
    turnOn();
    for (const auto& [r, key] : {std::pair{0.95f, 8}, std::pair{0.05f, 1}}) {
        SCOPED_TRACE(key);
        recorded.sounds.clear();
        draw(r);
        harness->hear(Do);
        EXPECT_EQ(recorded.sounds.front(), sound(key));
        EXPECT_EQ(recorded.boxes.back().text, std::string(quintavo::SuccessMessage) + "do");
    }
    EXPECT_EQ(state().CorrectCount, 2);
    EXPECT_EQ(state().WrongCount, 0);
}

TEST_F(Listening, NothingIsHeardWhileABoxIsOpenOrWithListeningOff) {
    turnOn();
    draw(0.3f);  // mi
    recorded.onBox = [&](const Box&) { harness->hear(Re); };
    harness->clickMenu("help");
    recorded.onBox = nullptr;
    EXPECT_EQ(state().WrongCount, 0);
    harness->clickMenu(layout::ListeningEntry);
    harness->hear(Re);
    harness->hear(Mi);
    EXPECT_EQ(state().WrongCount + state().CorrectCount, 0);
}

TEST_F(Listening, AMicrophoneThatFailsTurnsListeningOffAndSaysWhy) {
    turnOn();
    harness->click(white(4));
    EXPECT_EQ(harness->focus(), white(4));
    harness->microphoneFails("nessun microfono collegato");
    ASSERT_EQ(recorded.boxes.size(), 1u);
    EXPECT_EQ(recorded.boxes[0].kind, Box::Warning);
    EXPECT_EQ(recorded.boxes[0].text, "Non sento il microfono: nessun microfono collegato");
    EXPECT_FALSE(harness->checked(layout::ListeningEntry));
    EXPECT_EQ(harness->meterValue(), std::nullopt);
    EXPECT_EQ(recorded.microphoneClosed, 1);
    EXPECT_FALSE(recorded.listeningOn);
    EXPECT_EQ(harness->focus(), white(4)) << "back where it was";
    harness->microphoneFails("di nuovo");  // a second report of the same fault
    EXPECT_EQ(recorded.boxes.size(), 1u);
}

class ListeningLeftOn : public Listening {
protected:
    void SetUp() override {
        recorded.listeningOn = true;
        start();
    }
};

TEST_F(ListeningLeftOn, IsOnAtTheStartWhenTheLastRunLeftItOn) {
    EXPECT_TRUE(harness->checked(layout::ListeningEntry));
    EXPECT_EQ(harness->meterValue(), 0);
    EXPECT_EQ(recorded.microphoneOpened, 1);
    EXPECT_EQ(harness->focus(), NewSound);
}

}  // namespace
}  // namespace shells::test
