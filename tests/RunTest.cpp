// A whole run against the fake: start, record files, farewells, End.
#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"

namespace quintavo::test {
namespace {

// The fake keys its files by full path and its recordsDir has no trailing slash, so Dir spells out
// the one separator the game adds. Dir must stay above Score and Name, because constants in one
// file are initialised in the order they are defined.
const std::string Dir = "/home/bimbo/.local/share/quintavo/";
const std::string Score = Dir + "note.txt";
const std::string Name = Dir + "nnote.txt";

// A test fills the fake platform's files, calls start(), scores with answerCorrectly() and leaves
// through ExitRun(), then compares boxes, captions and file bytes. A record has to be stored
// before the start, since that is when it is read and shown.
class RunTest : public GameFixture {
protected:
    // The texts become the files' raw bytes, so the caller supplies the \r\n and can also leave it
    // out.
    void storeRecord(const std::string& score, const std::string& name) {
        platform.files[Score].bytes = score;
        platform.files[Name].bytes = name;
    }
    void start(const std::string& name = "Anna") {
        platform.names.push_back(name);
        game.run.StartRun();
    }
    // Each round draws note 2 and clicks key 2 for one point, so seven rounds after a start leave
    // a score of 7, and zero rounds leave it at 0.
    void answerCorrectly(int times) {
        for (int i = 0; i < times; ++i) {
            drawNote(2);
            game.quiz.KeyClicked(2);
        }
    }
    // The boxes shown from `from` on, as texts.
    std::vector<std::string> textsFrom(std::size_t from) const {
        // Callers note boxes.size() before the step under test and pass it here, which leaves out
        // the start's boxes. If no box has opened since, the list is empty.
        std::vector<std::string> texts;
        for (std::size_t i = from; i < platform.boxes.size(); ++i) texts.push_back(platform.boxes[i].text);
        return texts;
    }
};

TEST_F(RunTest, TheStartAsksTheNameGreetsArmsTheClockAndShowsTheRecord) {
    storeRecord("5\r\n", "Luca\r\n");
    // The fake begins with timer1 on, so the run has to switch it off before the name prompt and
    // may switch it on again only after the greeting.
    platform.onBox = [&](const Box&) { EXPECT_FALSE(platform.timer1) << "no tick while a start box is open"; };
    start("Anna");
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[0], (Box{Box::Input, "Come ti chiami?", {}}));
    EXPECT_EQ(platform.boxes[1], (Box{Box::Message, " Anna vediamo se sei un vero campione  ", {}}));
    // The seed is the fake clock's time of day. 36000.25 is exact in a float, so it can be
    // compared with a double without a tolerance.
    EXPECT_EQ(platform.seeds, std::vector<double>{36000.25f});
    EXPECT_EQ(platform.caption(Label::lblnome1), "Anna");
    EXPECT_EQ(platform.caption(Label::lblpunti), "5");
    EXPECT_EQ(platform.caption(Label::lblnome), "Luca");
    EXPECT_EQ(platform.caption(Label::lblconto), "00:15:00");
    EXPECT_EQ(game.state.RecordDir, Dir);
    // 900 seconds are the 15 minutes of the caption above.
    EXPECT_EQ(game.state.RemainingSeconds, 900);
    EXPECT_TRUE(platform.timer1);
    EXPECT_EQ(platform.tiles, 1);
    EXPECT_EQ(platform.openFiles(), 0);
}

TEST_F(RunTest, TheRecordsDirectoryEndsWithOneSeparator) {
    // The root folder is the edge case: "/" already ends with a separator and must not become
    // "//".
    for (const std::string dir : {"/home/x/.local/share/quintavo", "/home/x/.local/share/quintavo/", "/"}) {
        platform.recordsDir = dir;
        EXPECT_EQ(game.records.GetSystemDir(), dir.back() == '/' ? dir : dir + "/");
    }
}

// No file is stored here, so the start has to create both. An empty score file is shown as an
// empty caption but counts as 0, which 7 beats.
TEST_F(RunTest, FirstRunCreatesEmptyFilesAndAnyScoreSetsTheRecord) {
    start("Anna");
    EXPECT_EQ(platform.fileBytes(Score), "");
    EXPECT_EQ(platform.fileBytes(Name), "");
    EXPECT_EQ(platform.caption(Label::lblpunti), "");
    EXPECT_EQ(platform.caption(Label::lblnome), "");
    answerCorrectly(7);
    const std::size_t before = platform.boxes.size();
    EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
    EXPECT_EQ(textsFrom(before), (std::vector<std::string>{"Ciao Anna, alla prossima sfida!",
                                                           "Ok ho registrato il tuo record, C A M P I O N E"}));
    EXPECT_EQ(platform.boxes[before].title, "Data 20/12/26");
    EXPECT_EQ(platform.boxes.back().title, std::nullopt);
    EXPECT_EQ(platform.fileBytes(Score), "7\r\n");
    EXPECT_EQ(platform.fileBytes(Name), "Anna\r\n");
}

TEST_F(RunTest, OnlyABeatenRecordIsWritten) {
    // Only a strictly higher score is written. An empty file and "abc" count as 0, so 0 does not
    // beat the first but 1 beats the second. "1e9" reads as 1 because exponents are not
    // understood, so 2 beats it. 99999 does not fit 16 bits: cut down to them it would be -31073,
    // and 30 would wrongly win.
    const struct {
        const char* stored;
        int score;
        bool written;
    } table[] = {{"5\r\n", 5, false}, {"5\r\n", 6, true}, {"", 0, false}, {"5\r\n", 0, false},
                 {"abc\r\n", 1, true}, {"-3\r\n", 0, true}, {"1e9\r\n", 2, true}, {"99999\r\n", 30, false}};
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.stored) + " against " + std::to_string(row.score));
        FakePlatform fresh;
        // Assigning into the fixture's platform, instead of making another one, keeps references
        // to it valid while files, boxes and captions from the previous row vanish. The game state
        // needs its own reset below.
        platform = fresh;
        game.state = GameState{};
        storeRecord(row.stored, "Luca\r\n");
        start("Sara");
        answerCorrectly(row.score);
        const std::size_t before = platform.boxes.size();
        EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
        // Without a new record the file must keep its exact bytes, even where the stored text is
        // no proper number.
        EXPECT_EQ(platform.fileBytes(Score), row.written ? std::to_string(row.score) + "\r\n" : row.stored);
        EXPECT_EQ(platform.fileBytes(Name), row.written ? "Sara\r\n" : "Luca\r\n");
        // The goodbye is shown in every case; the second box is the congratulation for a written
        // record.
        EXPECT_EQ(platform.boxes.size() - before, row.written ? 2u : 1u);
    }
}

TEST_F(RunTest, RecordFileContentIsShownAsItsFirstLineAndReadByTheRule) {
    // The third row's text after the number is shown but does not count. The fourth holds a zero
    // byte, so its strings are built with explicit lengths. The last row's files are megabytes
    // long without a line end: the captions are cut at RecordReadLimit, and that many eights
    // overflow a double to HUGE_VAL.
    const struct {
        std::string score, name, shownScore, shownName;
        double value;
    } table[] = {
        {"12\r\n", "Anna\r\n", "12", "Anna", 12},
        {"7\r\n8\r\n9\r\n", "Anna\r\nLuca\r\n", "7", "Anna", 7},
        {"12 punti\r\n", "\r\n", "12 punti", "", 12},
        {std::string("\x01\xff\x00\x80\r\n", 6), "Zoë\r\n", std::string("\x01\xff\x00\x80", 4), "Zoë", 0},
        {"-40\r\n", "x", "-40", "x", -40},
        {std::string(10 * 1024 * 1024, '8'), std::string(3 * 1024 * 1024, 'n'),
         std::string(RecordReadLimit, '8'), std::string(RecordReadLimit, 'n'), HUGE_VAL},
    };
    for (const auto& row : table) {
        // The last row's name is huge, so the trace shows only its first eight bytes.
        SCOPED_TRACE(row.shownName.substr(0, 8));
        FakePlatform fresh;
        platform = fresh;
        game.state = GameState{};
        storeRecord(row.score, row.name);
        start();
        EXPECT_EQ(platform.caption(Label::lblpunti), row.shownScore);
        EXPECT_EQ(platform.caption(Label::lblnome), row.shownName);
        EXPECT_EQ(RecordScoreValue(platform.caption(Label::lblpunti)), row.value);
        EXPECT_EQ(platform.fileBytes(Score), row.score) << "reading changes nothing";
    }
}

TEST_F(RunTest, CancelAtTheNamePromptGivesAnEmptyNameThroughout) {
    game.run.StartRun();  // no scripted answer: the box was cancelled
    // The greeting puts a space on each side of the name, so an empty name leaves two spaces in
    // front.
    EXPECT_EQ(platform.boxes[1].text, "  vediamo se sei un vero campione  ");
    EXPECT_EQ(platform.caption(Label::lblnome1), "");
    answerCorrectly(1);
    EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
    // One point beats the absent record, so the congratulation comes last and the goodbye is the
    // box before it.
    EXPECT_EQ(platform.boxes[platform.boxes.size() - 2].text, "Ciao , alla prossima sfida!");
    // An empty name is still written as a line, so the file holds just the line end.
    EXPECT_EQ(platform.fileBytes(Name), "\r\n");
}

TEST_F(RunTest, ANameInAnyScriptRoundTripsThroughTheRecordFiles) {
    // The spaces at both ends are part of the test: the name must come back untrimmed.
    const std::string name = "  Zoë 小明 Ελένη 🎵 ";
    start(name);
    answerCorrectly(3);
    EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
    EXPECT_EQ(platform.fileBytes(Name), name + "\r\n");
    // The second run gets a new platform that shares only the files with the first, so what it
    // shows can have come only from them.
    FakePlatform next;
    next.files = platform.files;
    platform = next;
    game.state = GameState{};
    start("Luca");
    EXPECT_EQ(platform.caption(Label::lblnome), name);
    EXPECT_EQ(platform.caption(Label::lblpunti), "3");
}

// A score of 0 equals the stored 0 and does not beat it, so the goodbye is the last box and the
// file stays as it was.
TEST_F(RunTest, ExitRightAfterTheStartWritesNothing) {
    storeRecord("0\r\n", "Luca\r\n");
    start();
    EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
    EXPECT_EQ(platform.boxes.back().text, "Ciao Anna, alla prossima sfida!");
    EXPECT_EQ(platform.fileBytes(Score), "0\r\n");
}

TEST_F(RunTest, NothingRunsAfterEnd) {
    start();
    answerCorrectly(1);
    bool after = false;
    platform.onBox = [&](const Box& box) {
        if (box.text.rfind("Ok ho", 0) == 0) platform.names.push_back("sentinel");
    };
    // A plain try block lets the flag after the call show whether control came back, which
    // EXPECT_THROW alone would not record.
    try {
        game.run.SaveRecordAndEnd();
        after = true;
    } catch (const EndOfProgram&) {
    }
    EXPECT_FALSE(after);
    EXPECT_TRUE(platform.ended);
    EXPECT_EQ(platform.boxes.back().text, "Ok ho registrato il tuo record, C A M P I O N E");
}

// Failures of the record files: the player is told which file and why, the
// game goes on, and the old record is never lost.
TEST_F(RunTest, AnUncreatableRecordsDirectoryIsReportedAndTheGamePlaysOn) {
    platform.unwritableDirs.insert("/home/bimbo/.local/share/quintavo");
    start();
    ASSERT_EQ(platform.boxes.size(), 6u);  // name, greeting, two creations, two reads
    // The message has to name the full path and the reason, so the player can tell which of the
    // two files failed.
    EXPECT_NE(platform.boxes[2].text.find("creare il file del record \"" + Score + "\": permesso negato"),
              std::string::npos)
        << platform.boxes[2].text;
    EXPECT_NE(platform.boxes[3].text.find(Name), std::string::npos);
    EXPECT_NE(platform.boxes[4].text.find("leggere"), std::string::npos);
    EXPECT_EQ(platform.caption(Label::lblconto), "00:15:00");
    EXPECT_EQ(platform.tiles, 1);
    answerCorrectly(2);
    EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
    EXPECT_NE(platform.boxes.back().text.find("Non ho potuto salvare il tuo record"), std::string::npos);
    // The map is asked for the key because fileBytes() would throw for a path that is not there.
    // The failed save must not leave a score file behind.
    EXPECT_EQ(platform.files.count(Score), 0u);
}

TEST_F(RunTest, AFailedRewriteKeepsTheOldFilesAndSaysSo) {
    const struct {
        const char* what;
        std::function<void(FakePlatform&)> breakIt;
    } table[] = {
        {"read-only score file", [](FakePlatform& p) { p.files[Score].readOnly = true; }},
        {"read-only name file", [](FakePlatform& p) { p.files[Name].readOnly = true; }},
        {"full disk", [](FakePlatform& p) { p.diskFull = true; }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        FakePlatform fresh;
        platform = fresh;
        game.state = GameState{};
        storeRecord("4\r\n", "Luca\r\n");
        // The fault is in place before the start, so the start itself has to cope with it and
        // still open only the prompt and the greeting.
        row.breakIt(platform);
        start();
        EXPECT_EQ(platform.boxes.size(), 2u) << "a file that cannot be written is no trouble at the start";
        // 5 beats the stored 4, so the exit really attempts a save.
        answerCorrectly(5);
        EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
        // The last two boxes are the reason for the failure and then its outcome, in that order.
        const auto texts = textsFrom(platform.boxes.size() - 2);
        EXPECT_NE(texts[0].find("Non riesco a scrivere il file del record"), std::string::npos) << texts[0];
        EXPECT_EQ(texts[1], "Non ho potuto salvare il tuo record.");
        // Neither file changed, so the pair still belongs together.
        EXPECT_EQ(platform.fileBytes(Score), "4\r\n");
        EXPECT_EQ(platform.fileBytes(Name), "Luca\r\n");
    }
}

TEST_F(RunTest, AnUnreadableRecordIsNeverOverwritten) {
    // A folder at the score's path makes the old score unknown, which must not be treated like an
    // empty file's 0.
    platform.files[Score].directory = true;
    platform.files[Name].bytes = "Luca\r\n";
    start();
    // These are the name prompt, the greeting and one read failure. The name file is read on its
    // own and still shown.
    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_NE(platform.boxes[2].text.find("leggere il file del record \"" + Score + "\": al suo posto c'è una cartella"),
              std::string::npos)
        << platform.boxes[2].text;
    EXPECT_EQ(platform.caption(Label::lblnome), "Luca");
    // Three points would beat an empty record, so the refusal below comes from the unreadable
    // score and not from the comparison.
    answerCorrectly(3);
    EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
    EXPECT_NE(platform.boxes.back().text.find("Non ho potuto salvare il tuo record"), std::string::npos);
    EXPECT_EQ(platform.fileBytes(Name), "Luca\r\n");
}

}  // namespace
}  // namespace quintavo::test
