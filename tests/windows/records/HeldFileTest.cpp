// Windows, and Wine, refuse to replace a file that another program has open,
// however that program shares it: a save waits for a reader to let go, and
// says so when it does not.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>

#include "Child.h"
#include "RecordRun.h"
#include "WinDisk.h"

namespace {

using recordrun::Child;
using recordrun::RealRun;
using disk::read;

const std::vector<std::string> RecordFiles{"nnote.txt", "note.txt", "record.lock"};

// A program reading the record for a while: the rename waits until it lets go.
TEST(HeldFileTest, AProgramReadingTheRecordOnlyMakesTheSaveWait) {
    const struct {
        const char* share;
        const char* what;
    } table[] = {
        {"r", "shared for reading only"},
        {"rw", "shared for reading and writing"},
        {"rwd", "shared for everything, deletion included"},
    };
    disk::TempFolder dir;
    for (const auto& row : table) {
        for (const char* held : {"note.txt", "nnote.txt"}) {
            SCOPED_TRACE(std::string(held) + " " + row.what);
            ASSERT_TRUE(disk::put(dir.file("note.txt"), "2\r\n"));
            ASSERT_TRUE(disk::put(dir.file("nnote.txt"), "Luca\r\n"));
            RealRun anna(dir.path(), "Anna");
            Child reader({"hold", dir.path(), held, row.share, "300"});
            ASSERT_EQ(reader.line(), "held");
            const auto start = std::chrono::steady_clock::now();
            anna.scoreAndExit(6);
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            EXPECT_EQ(reader.line(), "let go");
            EXPECT_EQ(anna.platform.boxes.back().text, "Ok ho registrato il tuo record, C A M P I O N E");
            EXPECT_EQ(read(dir.file("note.txt")), "6\r\n");
            EXPECT_EQ(read(dir.file("nnote.txt")), "Anna\r\n");
            EXPECT_EQ(disk::entries(dir.path()), RecordFiles);
            std::printf("%s %s: the save took %lld ms while the reader held it for 300\n", held, row.what,
                        static_cast<long long>(took.count()));
        }
    }
}

// One that keeps it open longer than a save waits: the old record stays.
TEST(HeldFileTest, AProgramKeepingTheScoreFileOpenMeansNotSavedAndSaysSo) {
    disk::TempFolder dir;
    ASSERT_TRUE(disk::put(dir.file("note.txt"), "4\r\n"));
    ASSERT_TRUE(disk::put(dir.file("nnote.txt"), "Luca\r\n"));
    RealRun run(dir.path(), std::string(5000, 'B'));
    const std::size_t end = run.platform.boxes.size();
    const HANDLE reader = CreateFileW(disk::wide(dir.file("note.txt")).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    run.scoreAndExit(7);
    CloseHandle(reader);
    const auto shown = run.boxesFrom(end);
    ASSERT_EQ(shown.size(), 2u) << "the farewell, then one box that says the record was not saved";
    EXPECT_EQ(shown[1].kind, quintavo::test::Box::Warning);
    EXPECT_EQ(shown[1].text, "Non ho potuto salvare il tuo record.\n\nCartella del record: " + dir.path() +
                                 "\nMotivo: il file è aperto in un altro programma.");
    EXPECT_EQ(read(dir.file("note.txt")), "4\r\n");
    EXPECT_EQ(read(dir.file("nnote.txt")), "Luca\r\n");
    EXPECT_EQ(disk::entries(dir.path()), RecordFiles) << "no journal or new file is left";
}

}  // namespace
