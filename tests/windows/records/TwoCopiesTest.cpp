// Two copies of the game on one records folder, each a process of its own
// with the real record files: Alice scores 3, Bruno 1, both having started on
// the same record. Whatever the order of their ends, and however their saves
// interleave, the higher record is kept, its score beside its own name. And
// a program that holds a record file open while a copy replaces it only
// makes the save wait.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "Child.h"
#include "FakePlatform.h"
#include "WinDisk.h"
#include "game/Game.h"
#include "records/WithRecordFiles.h"

namespace {

using RealFiles = records::WithRecordFiles<quintavo::test::FakePlatform>;
using quintavo::Label;
using quintavo::test::EndOfProgram;
using windisk::Child;
using windisk::read;

const std::string Saved = "box Ok ho registrato il tuo record, C A M P I O N E";
const std::string Overtaken =
    "box Hai battuto il record di inizio partita, ma nel frattempo un altro giocatore ha fatto 3: il record resta suo.";

// A copy that has started its run and waits to be told to end it.
std::unique_ptr<Child> startCopy(const std::string& folder, const std::string& name, int score, const std::string& point = "-") {
    auto copy = std::make_unique<Child>(std::vector<std::string>{"run", folder, name, std::to_string(score), point});
    EXPECT_TRUE(copy->started());
    EXPECT_EQ(copy->line(), "ready");
    return copy;
}

class WindowsTwoCopiesTest : public ::testing::Test {
protected:
    windisk::TempFolder dir;
    void expectRecord(const char* score, const char* name) {
        EXPECT_EQ(read(dir.file("note.txt")), score);
        EXPECT_EQ(read(dir.file("nnote.txt")), name);
    }
    void startAfresh() {
        DeleteFileW(windisk::wide(dir.file("note.txt")).c_str());
        DeleteFileW(windisk::wide(dir.file("nnote.txt")).c_str());
    }
};

TEST_F(WindowsTwoCopiesTest, TheHigherRecordIsKeptWhicheverEndsFirst) {
    for (const bool aliceFirst : {true, false}) {
        SCOPED_TRACE(aliceFirst ? "Alice ends first" : "Bruno ends first");
        startAfresh();
        auto alice = startCopy(dir.path(), "Alice", 3), bruno = startCopy(dir.path(), "Bruno", 1);
        Child& first = aliceFirst ? *alice : *bruno;
        Child& second = aliceFirst ? *bruno : *alice;
        first.say("exit");
        const auto firstBox = first.line();
        second.say("exit");
        const auto secondBox = second.line();
        expectRecord("3\r\n", "Alice\r\n");
        EXPECT_EQ(aliceFirst ? firstBox : secondBox, Saved);
        // Bruno beat the record he saw at his start, but no longer the one on disk.
        EXPECT_EQ(aliceFirst ? secondBox : firstBox, aliceFirst ? Overtaken : Saved);
        EXPECT_EQ(alice->exitCode(), 0u);
        EXPECT_EQ(bruno->exitCode(), 0u);
    }
}

// The first copy stops at a point of its save, holding the lock (LockFileEx),
// until the second is waiting for it; then both go on, and the second reads
// the record again under the lock.
TEST_F(WindowsTwoCopiesTest, InterleavedSavesKeepTheHigherRecordAsOnePair) {
    const char* points[] = {"locked", "journal-written", "replaced note.txt", "replaced nnote.txt", "journal-removed"};
    for (const char* point : points) {
        for (const bool aliceFirst : {true, false}) {
            SCOPED_TRACE(std::string(point) + (aliceFirst ? ", Alice first" : ", Bruno first"));
            startAfresh();
            auto alice = startCopy(dir.path(), "Alice", 3, aliceFirst ? point : "-");
            auto bruno = startCopy(dir.path(), "Bruno", 1, aliceFirst ? "-" : point);
            Child& first = aliceFirst ? *alice : *bruno;
            Child& second = aliceFirst ? *bruno : *alice;
            first.say("exit");
            ASSERT_EQ(first.line(), "at " + std::string(point));
            second.say("exit");
            EXPECT_EQ(second.line(), "waiting") << "the second copy never waited for the lock";
            first.say("go");
            const auto firstBox = first.line(), secondBox = second.line();
            expectRecord("3\r\n", "Alice\r\n");
            EXPECT_EQ(aliceFirst ? firstBox : secondBox, Saved);
            EXPECT_EQ(aliceFirst ? secondBox : firstBox, aliceFirst ? Overtaken : Saved);
        }
    }
}

TEST_F(WindowsTwoCopiesTest, ALockHeldTooLongMeansNotSavedAndSaysSo) {
    RealFiles alice;
    quintavo::Game game{alice};
    alice.recordsDir = dir.path();
    alice.names.push_back("Alice");
    game.run.StartRun();
    alice.captions[Label::lblScore] = "3";
    Child other({"lock", dir.path()});
    ASSERT_EQ(other.line(), "locked");
    alice.files.lockWait = std::chrono::milliseconds(200);
    try {
        game.run.ExitRun();
    } catch (const EndOfProgram&) {
    }
    other.say("unlock");
    EXPECT_EQ(other.line(), "unlocked");
    EXPECT_EQ(alice.boxes.back().kind, quintavo::test::Box::Warning);
    EXPECT_NE(alice.boxes.back().text.find("Motivo: un'altra copia del gioco sta salvando il record proprio ora."),
              std::string::npos)
        << alice.boxes.back().text;
    expectRecord("", "");
}

// Windows (and Wine) refuses to replace a file that another program has
// open: the rename waits until the reader lets go, however it shares it.
TEST_F(WindowsTwoCopiesTest, AProgramReadingTheRecordOnlyMakesTheSaveWait) {
    const struct {
        const char* share;
        const char* what;
    } table[] = {
        {"r", "shared for reading only"},
        {"rw", "shared for reading and writing"},
        {"rwd", "shared for everything, deletion included"},
    };
    for (const auto& row : table) {
        for (const char* held : {"note.txt", "nnote.txt"}) {
            SCOPED_TRACE(std::string(held) + " " + row.what);
            ASSERT_TRUE(windisk::put(dir.file("note.txt"), "2\r\n"));
            ASSERT_TRUE(windisk::put(dir.file("nnote.txt"), "Luca\r\n"));
            RealFiles anna;
            quintavo::Game game{anna};
            anna.recordsDir = dir.path();
            anna.names.push_back("Anna");
            game.run.StartRun();
            anna.captions[Label::lblScore] = "6";
            Child reader({"hold", dir.path(), held, row.share, "300"});
            ASSERT_EQ(reader.line(), "held");
            const auto start = std::chrono::steady_clock::now();
            try {
                game.run.ExitRun();
            } catch (const EndOfProgram&) {
            }
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            EXPECT_EQ(reader.line(), "let go");
            EXPECT_EQ(anna.boxes.back().text, "Ok ho registrato il tuo record, C A M P I O N E");
            expectRecord("6\r\n", "Anna\r\n");
            EXPECT_EQ(windisk::entries(dir.path()), (std::vector<std::string>{"nnote.txt", "note.txt", "record.lock"}));
            std::printf("%s %s: the save took %lld ms while the reader held it for 300\n", held, row.what,
                        static_cast<long long>(took.count()));
        }
    }
}

}  // namespace
