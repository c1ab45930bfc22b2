// Two copies of the game on one records folder, with the real record files:
// Alice scores 3, Bruno 1, both having started on the same record. Whatever
// the order of their ends, and however their saves interleave, the higher
// record is kept, its score beside its own name.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "DiskFiles.h"
#include "RecordRun.h"

namespace {

using quintavo::test::Box;

using diskfiles::read;

// A copy that has reached its score, by right answers.
struct Copy : recordrun::RealRun {
    Copy(const QString& folder, const std::string& name, int score) : RealRun(folder.toStdString(), name) {
        answerRight(score);
    }
    const Box& lastBox() const { return platform.boxes.back(); }
};

const std::string Saved = "Ok ho registrato il tuo record, C A M P I O N E";

class TwoCopiesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void expectRecord(const char* score, const char* name) {
        EXPECT_EQ(read(dir.filePath("note.txt")), score);
        EXPECT_EQ(read(dir.filePath("nnote.txt")), name);
    }
};

TEST_F(TwoCopiesTest, TheHigherRecordIsKeptWhicheverEndsFirst) {
    for (const bool aliceFirst : {true, false}) {
        SCOPED_TRACE(aliceFirst ? "Alice ends first" : "Bruno ends first");
        QFile::remove(dir.filePath("note.txt"));
        QFile::remove(dir.filePath("nnote.txt"));
        Copy alice(dir.path(), "Alice", 3), bruno(dir.path(), "Bruno", 1);
        (aliceFirst ? alice : bruno).exit();
        (aliceFirst ? bruno : alice).exit();
        expectRecord("3\r\n", "Alice\r\n");
        EXPECT_EQ(alice.lastBox().text, Saved);
        if (aliceFirst) {
            // Bruno beat the record he saw at his start, but no longer the one on disk.
            EXPECT_EQ(bruno.lastBox().kind, Box::Message);
            EXPECT_EQ(bruno.lastBox().text,
                      "Hai battuto il record di inizio partita, ma nel frattempo un altro giocatore ha fatto 3: il "
                      "record resta suo.");
        } else {
            EXPECT_EQ(bruno.lastBox().text, Saved);
        }
    }
}

// The first copy stops at a point of its save, holding the lock, until the
// second is waiting for it; then both go on.
TEST_F(TwoCopiesTest, InterleavedSavesKeepTheHigherRecordAsOnePair) {
    const char* points[] = {"locked", "journal-written", "replaced note.txt", "replaced nnote.txt", "journal-removed"};
    for (const char* point : points) {
        for (const bool aliceFirst : {true, false}) {
            SCOPED_TRACE(std::string(point) + (aliceFirst ? ", Alice first" : ", Bruno first"));
            QFile::remove(dir.filePath("note.txt"));
            QFile::remove(dir.filePath("nnote.txt"));
            Copy alice(dir.path(), "Alice", 3), bruno(dir.path(), "Bruno", 1);
            Copy& first = aliceFirst ? alice : bruno;
            Copy& second = aliceFirst ? bruno : alice;
            std::mutex m;
            std::condition_variable changed;
            bool paused = false, waiting = false;
            first.platform.files.faultPoint = [&](std::string_view at) {
                if (at != point) return 0;
                std::unique_lock hold(m);
                paused = true;
                changed.notify_all();
                EXPECT_TRUE(changed.wait_for(hold, std::chrono::seconds(10), [&] { return waiting; }))
                    << "the second copy never waited for the lock";
                return 0;
            };
            second.platform.files.faultPoint = [&](std::string_view at) {
                if (at != "lock-wait") return 0;
                std::lock_guard hold(m);
                waiting = true;
                changed.notify_all();
                return 0;
            };
            std::thread one([&] { first.exit(); });
            {
                std::unique_lock hold(m);
                ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(10), [&] { return paused; }));
            }
            std::thread two([&] { second.exit(); });
            one.join();
            two.join();
            EXPECT_TRUE(waiting);
            expectRecord("3\r\n", "Alice\r\n");
            EXPECT_EQ(alice.lastBox().text, Saved);
            EXPECT_EQ(bruno.lastBox().text, aliceFirst ? std::string("Hai battuto il record di inizio partita, ma nel "
                                                                     "frattempo un altro giocatore ha fatto 3: il "
                                                                     "record resta suo.")
                                                       : Saved);
        }
    }
}

TEST_F(TwoCopiesTest, ALockHeldTooLongMeansNotSavedAndSaysSo) {
    Copy alice(dir.path(), "Alice", 3);
    records::RecordFiles other;
    ASSERT_TRUE(other.lock(dir.path().toStdString()).ok);
    alice.platform.files.lockWait = std::chrono::milliseconds(200);
    alice.exit();
    other.unlock();
    EXPECT_EQ(alice.lastBox().kind, Box::Warning);
    EXPECT_NE(alice.lastBox().text.find("Motivo: un'altra copia del gioco sta salvando il record proprio ora."),
              std::string::npos)
        << alice.lastBox().text;
    expectRecord("", "");
}

}  // namespace
