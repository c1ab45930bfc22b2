// A record being saved while its process is killed, as kill -9 or the task
// manager ends it: at each point of the save, and at random moments. The
// next start always finds the old pair or the new one, never a score beside
// another run's name.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "Child.h"
#include "Disk.h"
#include "KillWriter.h"
#include "RecordRun.h"
#include "records/RecordJournal.h"

namespace {

using recordrun::Child;
using recordrun::NextStart;
using quintavo::Label;
using disk::entries;
using disk::put;
using disk::read;
using Names = std::vector<std::string>;

const Names RecordFiles{"nnote.txt", "note.txt", "record.lock"};

TEST(KillTest, AKillAtEachPointOfASaveLeavesTheOldPairOrTheNew) {
    for (const KillPoint& row : KillPoints) {
        SCOPED_TRACE(row.point);
        disk::TempFolder dir;
        ASSERT_TRUE(put(dir.file("note.txt"), "5\r\n"));
        ASSERT_TRUE(put(dir.file("nnote.txt"), "Luca\r\n"));
        {
            Child writer({"kill", dir.path(), row.point});
            ASSERT_EQ(writer.line(), "at " + std::string(row.point)) << "the save never reached the point";
            EXPECT_TRUE(writer.kill());
        }
        if (std::string(row.point) == "replaced note.txt") {
            // The window that the journal closes: a new score beside the old name.
            EXPECT_EQ(read(dir.file("note.txt")), "9\r\n");
            EXPECT_EQ(read(dir.file("nnote.txt")), "Luca\r\n");
        }
        NextStart next(dir.path());
        EXPECT_EQ(next.platform.caption(Label::lblpunti), row.saved ? "9" : "5");
        EXPECT_EQ(next.platform.caption(Label::lblnome), row.saved ? "Anna" : "Luca");
        EXPECT_EQ(read(dir.file("note.txt")), row.saved ? "9\r\n" : "5\r\n");
        EXPECT_EQ(read(dir.file("nnote.txt")), row.saved ? "Anna\r\n" : "Luca\r\n");
        EXPECT_EQ(next.platform.boxes.size(), 2u) << "name and greeting only: nothing to report";
        EXPECT_EQ(entries(dir.path()), RecordFiles) << "the journal and every half-written file are gone";
    }
}

TEST(KillTest, AJournalThatIsNotWholeIsDiscarded) {
    const std::string whole = records::journalBytes({{"note.txt", "9\r\n"}, {"nnote.txt", "Anna\r\n"}});
    std::string flipped = whole;
    flipped[flipped.find("Anna")] = 'B';
    const std::string cases[] = {
        whole.substr(0, whole.size() - 1), whole.substr(0, whole.size() / 2), flipped, "", whole + "x",
        "quintavo record journal 1\n1\n../x\n1\na\nend 0\n",
#ifdef _WIN32
        // Names that are no file of the folder on Windows: a device, a
        // stream, a name Windows reads without its dot.
        records::journalBytes({{"note.txt", "9\r\n"}, {"nul.txt", "Anna\r\n"}}),
        records::journalBytes({{"note.txt", "9\r\n"}, {"x:stream", "Anna\r\n"}}),
        records::journalBytes({{"note.txt", "9\r\n"}, {"nnote.txt.", "Anna\r\n"}}),
#endif
    };
    for (const std::string& journal : cases) {
        SCOPED_TRACE(journal);
        disk::TempFolder dir;
        ASSERT_TRUE(put(dir.file("note.txt"), "5\r\n"));
        ASSERT_TRUE(put(dir.file("nnote.txt"), "Luca\r\n"));
        ASSERT_TRUE(put(dir.file("record.journal"), journal));
        NextStart next(dir.path());
        EXPECT_EQ(next.platform.caption(Label::lblpunti), "5");
        EXPECT_EQ(next.platform.caption(Label::lblnome), "Luca");
        EXPECT_EQ(next.platform.boxes.size(), 2u);
        EXPECT_EQ(entries(dir.path()), RecordFiles);
    }
    std::vector<quintavo::RecordFileBytes> back;
    ASSERT_TRUE(records::parseJournal(whole, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].name, "nnote.txt");
    EXPECT_EQ(back[1].bytes, "Anna\r\n");
}

TEST(KillTest, KillsAtRandomMomentsNeverLoseOrMixTheRecord) {
    disk::TempFolder dir;
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> delay(0, 15000);
#ifdef _WIN32
    const int kills = 150;  // Windows, and Wine, start a process in tens of milliseconds
#else
    const int kills = 500;
#endif
    int mixedOnDisk = 0, best = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kills; ++kill) {
        {
            Child writer({"loop", dir.path()});
            // However slowly the writer starts, the kill falls while it is saving.
            ASSERT_EQ(writer.line(), "writing") << "kill " << kill;
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            writer.kill();
        }
        // Each file is whole on its own, even before the journal is applied.
        const std::string score = read(dir.file("note.txt")), name = read(dir.file("nnote.txt"));
        ASSERT_TRUE(score.ends_with("\r\n") && std::atoi(score.c_str()) > 0) << "kill " << kill << ": " << score.substr(0, 40);
        ASSERT_TRUE(name.ends_with("\r\n")) << "kill " << kill << ": " << name.size() << " bytes";
        ASSERT_EQ(name, KillWriterName(std::atoi(name.c_str())) + "\r\n") << "kill " << kill << ": " << name.size() << " bytes";
        mixedOnDisk += name != KillWriterName(std::atoi(score.c_str())) + "\r\n";
        NextStart next(dir.path());
        const int shown = std::stoi(next.platform.caption(Label::lblpunti));
        ASSERT_EQ(next.platform.caption(Label::lblnome), KillWriterName(shown)) << "kill " << kill;
        ASSERT_GE(shown, best) << "kill " << kill << ": a saved record was lost";
        best = shown;
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GT(best, kills / 3) << "the kills did land in the middle of saving";
    std::printf("%d kills in %lld ms, %d saves, %d left a mixed pair that the journal completed\n", kills,
                static_cast<long long>(took.count()), best, mixedOnDisk);
}

}  // namespace
