// Two copies of the game on one records folder, each a process of its own
// with the real record files: Alice scores 3, Bruno 1, both having started on
// the same record. Whatever the order of their ends, and however their saves
// interleave, the higher record is kept, its score beside its own name.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Child.h"
#include "Disk.h"
#include "RecordRun.h"

namespace {

using recordrun::Child;
using quintavo::test::Box;
using disk::read;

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

class TwoCopiesTest : public ::testing::Test {
protected:
    disk::TempFolder dir;
    void expectRecord(const char* score, const char* name) {
        EXPECT_EQ(read(dir.file("note.txt")), score);
        EXPECT_EQ(read(dir.file("nnote.txt")), name);
    }
    void startAfresh() {
        ASSERT_TRUE(disk::removeName(dir.file("note.txt")));
        ASSERT_TRUE(disk::removeName(dir.file("nnote.txt")));
    }
};

TEST_F(TwoCopiesTest, TheHigherRecordIsKeptWhicheverEndsFirst) {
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

// The first copy stops at a point of its save, holding the lock, until the
// second is waiting for it; then both go on, and the second reads the record
// again under the lock.
TEST_F(TwoCopiesTest, InterleavedSavesKeepTheHigherRecordAsOnePair) {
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

TEST_F(TwoCopiesTest, ALockHeldTooLongMeansNotSavedAndSaysSo) {
    recordrun::RealRun alice(dir.path(), "Alice");
    alice.answerRight(3);
    Child other({"lock", dir.path()});
    ASSERT_EQ(other.line(), "locked");
    alice.platform.files.lockWait = std::chrono::milliseconds(200);
    alice.exit();
    other.say("unlock");
    EXPECT_EQ(other.line(), "unlocked");
    EXPECT_EQ(alice.platform.boxes.back().kind, Box::Warning);
    EXPECT_NE(alice.platform.boxes.back().text.find("Motivo: un'altra copia del gioco sta salvando il record proprio ora."),
              std::string::npos)
        << alice.platform.boxes.back().text;
    expectRecord("", "");
}

}  // namespace
