// A whole run against the fake: start, record files, farewells, End.
#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"

namespace quintavo::test {
namespace {

const std::string Dir = "/home/bimbo/.local/share/quintavo/";
const std::string Score = Dir + "note.txt";
const std::string Name = Dir + "nnote.txt";

class RunTest : public GameFixture {
protected:
    void storeRecord(const std::string& score, const std::string& name) {
        platform.disk.files[Score].bytes = score;
        platform.disk.files[Name].bytes = name;
    }
    void start(const std::string& name = "Anna") {
        platform.names.push_back(name);
        game.run.StartRun();
    }
    void answerCorrectly(int times) {
        for (int i = 0; i < times; ++i) {
            drawNote(2);
            game.quiz.KeyClicked(2);
        }
    }
    // The boxes shown from `from` on, as texts.
    std::vector<std::string> textsFrom(std::size_t from) const {
        std::vector<std::string> texts;
        for (std::size_t i = from; i < platform.boxes.size(); ++i) texts.push_back(platform.boxes[i].text);
        return texts;
    }
};

TEST_F(RunTest, TheStartAsksTheNameGreetsArmsTheClockAndShowsTheRecord) {
    storeRecord("5\r\n", "Luca\r\n");
    platform.onBox = [&](const Box&) { EXPECT_FALSE(platform.timer1) << "no tick while a start box is open"; };
    start("Anna");
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[0], (Box{Box::Input, "Come ti chiami?", {}}));
    EXPECT_EQ(platform.boxes[1], (Box{Box::Message, " Anna vediamo se sei un vero campione  ", {}}));
    EXPECT_EQ(platform.seeds, std::vector<double>{36000.25f});
    EXPECT_EQ(platform.caption(Label::lblnome1), "Anna");
    EXPECT_EQ(platform.caption(Label::lblpunti), "5");
    EXPECT_EQ(platform.caption(Label::lblnome), "Luca");
    EXPECT_EQ(platform.caption(Label::lblconto), "00:15:00");
    EXPECT_EQ(game.state.RecordDir, Dir);
    EXPECT_EQ(game.state.RemainingSeconds, 900);
    EXPECT_TRUE(platform.timer1);
    EXPECT_EQ(platform.tiles, 1);
    EXPECT_FALSE(platform.locked()) << "the records folder is let go once read";
    EXPECT_EQ(platform.locks, 1);
    EXPECT_EQ(platform.unlockedUses, 0);
}

TEST_F(RunTest, TheRecordsDirectoryEndsWithOneSeparator) {
    for (const std::string dir : {"/home/x/.local/share/quintavo", "/home/x/.local/share/quintavo/", "/"}) {
        platform.recordsDir = dir;
        EXPECT_EQ(game.records.GetSystemDir(), dir.back() == '/' ? dir : dir + "/");
    }
}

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
    const struct {
        const char* stored;
        int score;
        bool written;
    } table[] = {{"5\r\n", 5, false}, {"5\r\n", 6, true}, {"", 0, false}, {"5\r\n", 0, false},
                 {"abc\r\n", 1, true}, {"-3\r\n", 0, true}, {"1e9\r\n", 2, true}, {"99999\r\n", 30, false}};
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.stored) + " against " + std::to_string(row.score));
        FakePlatform fresh;
        platform = fresh;
        game.state = GameState{};
        storeRecord(row.stored, "Luca\r\n");
        start("Sara");
        answerCorrectly(row.score);
        const std::size_t before = platform.boxes.size();
        EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
        EXPECT_EQ(platform.fileBytes(Score), row.written ? std::to_string(row.score) + "\r\n" : row.stored);
        EXPECT_EQ(platform.fileBytes(Name), row.written ? "Sara\r\n" : "Luca\r\n");
        EXPECT_EQ(platform.boxes.size() - before, row.written ? 2u : 1u);
    }
}

TEST_F(RunTest, RecordFileContentIsShownAsItsFirstLineAndReadByTheRule) {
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
    EXPECT_EQ(platform.boxes[1].text, "  vediamo se sei un vero campione  ");
    EXPECT_EQ(platform.caption(Label::lblnome1), "");
    answerCorrectly(1);
    EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
    EXPECT_EQ(platform.boxes[platform.boxes.size() - 2].text, "Ciao , alla prossima sfida!");
    EXPECT_EQ(platform.fileBytes(Name), "\r\n");
}

TEST_F(RunTest, ANameInAnyScriptRoundTripsThroughTheRecordFiles) {
    const std::string name = "  Zoë 小明 Ελένη 🎵 ";
    start(name);
    answerCorrectly(3);
    EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
    EXPECT_EQ(platform.fileBytes(Name), name + "\r\n");
    FakePlatform next;
    next.disk = platform.disk;
    platform = next;
    game.state = GameState{};
    start("Luca");
    EXPECT_EQ(platform.caption(Label::lblnome), name);
    EXPECT_EQ(platform.caption(Label::lblpunti), "3");
}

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
    try {
        game.run.SaveRecordAndEnd();
        after = true;
    } catch (const EndOfProgram&) {
    }
    EXPECT_FALSE(after);
    EXPECT_TRUE(platform.ended);
    EXPECT_EQ(platform.boxes.back().text, "Ok ho registrato il tuo record, C A M P I O N E");
}

// Failures of the record files. At the start: one warning, whatever went
// wrong, naming the folder and the reason; the game plays on and keeps no
// record. At the end: one box, the record message or why not.
const std::string Playable = "Si può giocare lo stesso, ma questa volta il record non verrà salvato.\n\n"
                             "Cartella del record: /home/bimbo/.local/share/quintavo\nMotivo: ";
const std::string Special = "al suo posto c'è un file speciale, non un normale file di testo";

TEST_F(RunTest, EachStartUpFailureShowsExactlyOneBox) {
    const struct {
        const char* what;
        std::function<void(FakePlatform&)> breakIt;
        std::string reason;
    } table[] = {
        {"a file where the folder should be",
         [](FakePlatform& p) { p.disk.files["/home/bimbo/.local/share/quintavo"] = {}; }, "al suo posto c'è un file"},
        {"a folder where nothing can be created but a game before left its lock",
         [](FakePlatform& p) {
             p.disk.unwritableDirs.insert("/home/bimbo/.local/share/quintavo");
             p.disk.files[Dir + "record.lock"] = {};
         },
         "i file note.txt e nnote.txt: permesso negato"},
        {"a folder where not even the lock can be made",
         [](FakePlatform& p) { p.disk.unwritableDirs.insert("/home/bimbo/.local/share/quintavo"); },
         "il file record.lock: permesso negato"},
        {"another copy holding the lock", [](FakePlatform& p) { p.disk.lockBusy = true; },
         "un'altra copia del gioco sta salvando il record proprio ora"},
        {"note.txt a folder", [](FakePlatform& p) { p.disk.files[Score] = {"", true}; },
         "il file note.txt: al suo posto c'è una cartella"},
        {"note.txt a pipe", [](FakePlatform& p) { p.disk.files[Score] = {"", false, true}; }, "il file note.txt: " + Special},
        {"nnote.txt a pipe", [](FakePlatform& p) { p.disk.files[Name] = {"", false, true}; }, "il file nnote.txt: " + Special},
        {"both pipes",
         [](FakePlatform& p) {
             p.disk.files[Score] = {"", false, true};
             p.disk.files[Name] = {"", false, true};
         },
         "i file note.txt e nnote.txt: " + Special},
        {"note.txt a link and nnote.txt a folder",
         [](FakePlatform& p) {
             p.disk.files[Score] = {"1\r\n", false, false, true};
             p.disk.files[Name] = {"", true};
         },
         "il file note.txt: al suo posto c'è un collegamento a un altro file; il file nnote.txt: al suo posto c'è una "
         "cartella"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        FakePlatform fresh;
        platform = fresh;
        game.state = GameState{};
        row.breakIt(platform);
        start();
        ASSERT_EQ(platform.boxes.size(), 3u) << "the name, the greeting and one warning";
        EXPECT_EQ(platform.boxes[2], (Box{Box::Warning, Playable + row.reason + ".", {}}));
        EXPECT_FALSE(platform.locked());
        EXPECT_EQ(platform.unlockedUses, 0);
        EXPECT_EQ(platform.caption(Label::lblpunti), "");
        EXPECT_EQ(platform.caption(Label::lblconto), "00:15:00");
        EXPECT_EQ(platform.tiles, 1);
        const auto filesBefore = platform.disk.files;
        answerCorrectly(2);
        const std::size_t before = platform.boxes.size();
        EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
        ASSERT_EQ(platform.boxes.size() - before, 2u) << "the farewell and one box";
        EXPECT_EQ(platform.boxes.back().kind, Box::Warning);
        EXPECT_EQ(platform.boxes.back().text.rfind("Non ho potuto salvare il tuo record", 0), 0u) << platform.boxes.back().text;
        for (const auto& [path, file] : filesBefore) EXPECT_EQ(platform.disk.files.at(path).bytes, file.bytes) << path;
        EXPECT_EQ(platform.disk.files.size(), filesBefore.size());
    }
}

TEST_F(RunTest, AFailedSaveAtTheEndSaysSoOnceAndKeepsTheOldFiles) {
    const struct {
        const char* what;
        std::function<void(FakePlatform&)> breakIt;
        const char* reason;
    } table[] = {
        {"full disk", [](FakePlatform& p) { p.disk.full = true; }, "il disco è pieno"},
        {"folder no longer writable", [](FakePlatform& p) { p.disk.unwritableDirs.insert(Dir.substr(0, Dir.size() - 1)); },
         "permesso negato"},
        {"another copy holding the lock", [](FakePlatform& p) { p.disk.lockBusy = true; },
         "un'altra copia del gioco sta salvando il record proprio ora"},
        {"note.txt became a pipe", [](FakePlatform& p) { p.disk.files[Score].special = true; },
         "il file note.txt: al suo posto c'è un file speciale, non un normale file di testo"},
    };
    for (const bool timeUp : {false, true}) {
        for (const auto& row : table) {
            SCOPED_TRACE(std::string(row.what) + (timeUp ? " at time-up" : " at Esci"));
            FakePlatform fresh;
            platform = fresh;
            game.state = GameState{};
            storeRecord("4\r\n", "Luca\r\n");
            start();
            EXPECT_EQ(platform.boxes.size(), 2u) << "nothing is wrong at the start";
            answerCorrectly(5);
            row.breakIt(platform);
            const std::size_t before = platform.boxes.size();
            EXPECT_THROW(timeUp ? game.run.TimeUp() : game.run.ExitRun(), EndOfProgram);
            ASSERT_EQ(platform.boxes.size() - before, 2u) << "the farewell and one box";
            EXPECT_EQ(platform.boxes.back(),
                      (Box{Box::Warning,
                           "Non ho potuto salvare il tuo record.\n\nCartella del record: "
                           "/home/bimbo/.local/share/quintavo\nMotivo: " + std::string(row.reason) + ".",
                           {}}));
            EXPECT_EQ(platform.boxes.back().text.find("continuare"), std::string::npos);
            EXPECT_EQ(platform.fileBytes(Score), "4\r\n");
            EXPECT_EQ(platform.fileBytes(Name), "Luca\r\n");
            EXPECT_FALSE(platform.locked());
            EXPECT_EQ(platform.unlockedUses, 0);
        }
    }
}

TEST_F(RunTest, ARecordSavedMeanwhileByAnotherCopyIsNotOverwritten) {
    const struct {
        const char* onDiskNow;
        int score;
        bool written;
    } table[] = {{"9\r\n", 5, false}, {"5\r\n", 5, false}, {"4\r\n", 5, true}, {"2\r\n", 5, true}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.onDiskNow);
        FakePlatform fresh;
        platform = fresh;
        game.state = GameState{};
        storeRecord("2\r\n", "Luca\r\n");
        start("Sara");
        answerCorrectly(row.score);
        storeRecord(row.onDiskNow, "Bruno\r\n");  // another copy ended first
        EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
        EXPECT_EQ(platform.fileBytes(Score), row.written ? "5\r\n" : row.onDiskNow);
        EXPECT_EQ(platform.fileBytes(Name), row.written ? "Sara\r\n" : "Bruno\r\n");
        const std::string told = row.written ? std::string(RecordMessage)
                                             : "Hai battuto il record di inizio partita, ma nel frattempo un altro "
                                               "giocatore ha fatto " + std::string(row.onDiskNow, 1) + ": il record resta suo.";
        EXPECT_EQ(platform.boxes.back(), (Box{Box::Message, told, {}}));
    }
}

TEST_F(RunTest, AnUnreadableRecordIsNeverOverwritten) {
    platform.disk.files[Score].directory = true;
    platform.disk.files[Name].bytes = "Luca\r\n";
    start();
    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_EQ(platform.boxes[2], (Box{Box::Warning, Playable + "il file note.txt: al suo posto c'è una cartella.", {}}));
    EXPECT_EQ(platform.caption(Label::lblnome), "Luca");
    answerCorrectly(3);
    const std::size_t before = platform.boxes.size();
    EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
    EXPECT_EQ(platform.boxes.size() - before, 2u);
    EXPECT_EQ(platform.boxes.back().kind, Box::Warning);
    EXPECT_NE(platform.boxes.back().text.find("Non ho potuto salvare il tuo record"), std::string::npos);
    EXPECT_EQ(platform.fileBytes(Name), "Luca\r\n");
}

// A name pasted with line breaks or other control characters stays one
// line: in the greeting, the label, the farewell and the record file.
TEST_F(RunTest, ANameIsKeptAsOneLine) {
    const struct {
        std::string typed, kept;
    } table[] = {
        {"Anna\nRossi", "Anna Rossi"},
        {"Anna\r\nRossi", "Anna Rossi"},
        {"Anna\r\rRossi\n", "Anna  Rossi "},
        {"\tAnna\x7f\x1b", " Anna  "},
        {std::string("A\0B", 3), "A B"},
        {"Anna\xc2\x85Rossi\xe2\x80\xa8Zoë\xe2\x80\xa9", "Anna Rossi Zoë "},
        {"  Zoë  小明 ", "  Zoë  小明 "},
        {"Café\xc2\xa0Noël", "Café\xc2\xa0Noël"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.kept);
        EXPECT_EQ(OneLineName(row.typed), row.kept);
        FakePlatform fresh;
        platform = fresh;
        game.state = GameState{};
        start(row.typed);
        EXPECT_EQ(platform.boxes[1].text, " " + row.kept + " vediamo se sei un vero campione  ");
        EXPECT_EQ(platform.caption(Label::lblnome1), row.kept);
        answerCorrectly(1);
        EXPECT_THROW(game.run.ExitRun(), EndOfProgram);
        EXPECT_EQ(platform.boxes[platform.boxes.size() - 2].text, "Ciao " + row.kept + ", alla prossima sfida!");
        EXPECT_EQ(platform.fileBytes(Name), row.kept + "\r\n");
    }
}

}  // namespace
}  // namespace quintavo::test
