// The record files on a Windows disk: exact bytes; a save that fails at any
// step leaves the old record whole and says so; nothing but a regular file
// in the records folder is ever opened, waited on or written.
#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>

#include "FakePlatform.h"
#include "RecordRun.h"
#include "WinDisk.h"
#include "game/Game.h"
#include "records/WithRecordFiles.h"

namespace {

using recordrun::RealFiles;
using recordrun::RealRun;
using quintavo::Label;
using quintavo::test::Box;
using quintavo::test::EndOfProgram;
using windisk::entries;
using windisk::put;
using windisk::read;
using Names = std::vector<std::string>;

const std::string NotSaved = "Non ho potuto salvare il tuo record.\n\nCartella del record: ";
const std::string PlayWithout =
    "Si può giocare lo stesso, ma questa volta il record non verrà salvato.\n\nCartella del record: ";

TEST(WindowsRecordFilesTest, ASaveWritesExactBytesAndLeavesNothingBehind) {
    windisk::TempFolder dir;
    ASSERT_TRUE(put(dir.file("note.txt"), "5\r\nold line\r\n"));
    ASSERT_TRUE(put(dir.file("nnote.txt"), "Luca\r\n"));
    RealRun run(dir.path(), "Zoë 小明");
    EXPECT_EQ(run.platform.boxes.size(), 2u);
    EXPECT_EQ(run.platform.caption(Label::lblpunti), "5");
    run.scoreAndExit(12);
    EXPECT_EQ(run.platform.boxes.back().text, "Ok ho registrato il tuo record, C A M P I O N E");
    EXPECT_EQ(read(dir.file("note.txt")), "\x31\x32\x0d\x0a");
    EXPECT_EQ(read(dir.file("nnote.txt")), "Zo\xc3\xab \xe5\xb0\x8f\xe6\x98\x8e\r\n");
    EXPECT_EQ(entries(dir.path()), (Names{"nnote.txt", "note.txt", "record.lock"}));
}

TEST(WindowsRecordFilesTest, TheFirstStartMakesTheFolderAndEmptyFiles) {
    // However the shell spells the folder, it is made with its parents.
    const struct {
        const char* what;
        const char* spelled;  // under the temporary folder
        const char* made;
    } table[] = {
        {"backslashes", "\\dati\\Quintavo", "\\dati\\Quintavo"},
        {"slashes", "/dati/Quintavo", "\\dati\\Quintavo"},
        {"a trailing separator", "\\dati\\Quintavo\\", "\\dati\\Quintavo"},
        {"letters that are not ASCII", "\\Jürgen Größe\\Quintavo è", "\\Jürgen Größe\\Quintavo è"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        windisk::TempFolder dir;
        RealRun run(dir.path() + row.spelled);
        EXPECT_EQ(run.platform.boxes.size(), 2u) << run.platform.boxes.back().text;
        const std::string folder = dir.path() + row.made;
        EXPECT_EQ(read(folder + "\\note.txt"), "");
        EXPECT_EQ(read(folder + "\\nnote.txt"), "");
        run.scoreAndExit(3);
        EXPECT_EQ(read(folder + "\\note.txt"), "3\r\n");
        EXPECT_EQ(read(folder + "\\nnote.txt"), "Anna\r\n");
    }
}

TEST(WindowsRecordFilesTest, AFailedSaveKeepsTheOldRecordAndSaysSo) {
    const std::string longName(5000, 'B');
    // A program reading the score file for longer than a save waits for it.
    HANDLE reader = INVALID_HANDLE_VALUE;
    const struct {
        const char* what;
        const char* reason;
        bool smallDisk;  // needs a disk of its own: under Wine, as root
        std::function<void(RealRun&, const windisk::SmallDisk*)> breakIt;
    } table[] = {
        {"disk full", "il disco è pieno", true, [](RealRun&, const windisk::SmallDisk* disk) { disk->fill(); }},
        // Wine answers a write on a read-only disk with "access denied"
        // (Windows itself with ERROR_WRITE_PROTECT, "il disco è protetto da scrittura").
        {"read-only disk", "permesso negato", true,
         [](RealRun&, const windisk::SmallDisk* disk) { ASSERT_TRUE(disk->makeReadOnly()); }},
        {"name file made read-only", "il file è protetto da scrittura", false,
         [](RealRun& run, const windisk::SmallDisk*) { ASSERT_TRUE(windisk::setReadOnly(run.platform.recordsDir + "\\nnote.txt", true)); }},
        {"score file made read-only", "il file è protetto da scrittura", false,
         [](RealRun& run, const windisk::SmallDisk*) { ASSERT_TRUE(windisk::setReadOnly(run.platform.recordsDir + "\\note.txt", true)); }},
        {"another program keeps the score file open", "il file è aperto in un altro programma", false,
         [&reader](RealRun& run, const windisk::SmallDisk*) {
             reader = CreateFileW(windisk::wide(run.platform.recordsDir + "\\note.txt").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
             ASSERT_NE(reader, INVALID_HANDLE_VALUE);
         }},
        {"I/O error syncing the new name", "errore del disco", false,
         [](RealRun& run, const windisk::SmallDisk*) {
             run.platform.files.faultPoint = [](std::string_view at) { return at == "fsync nnote.txt.new" ? EIO : 0; };
         }},
        {"disk full writing the new name", "il disco è pieno", false,
         [](RealRun& run, const windisk::SmallDisk*) {
             run.platform.files.faultPoint = [](std::string_view at) { return at == "write nnote.txt.new" ? ENOSPC : 0; };
         }},
        {"disk full closing the journal", "il disco è pieno", false,
         [](RealRun& run, const windisk::SmallDisk*) {
             run.platform.files.faultPoint = [](std::string_view at) { return at == "close record.journal.new" ? ENOSPC : 0; };
         }},
        {"I/O error renaming the new score", "errore del disco", false,
         [](RealRun& run, const windisk::SmallDisk*) {
             run.platform.files.faultPoint = [](std::string_view at) { return at == "rename note.txt" ? EIO : 0; };
         }},
        {"I/O error syncing the folder", "errore del disco", false,
         [](RealRun& run, const windisk::SmallDisk*) {
             run.platform.files.faultPoint = [](std::string_view at) { return at == "fsync folder" ? EIO : 0; };
         }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        windisk::TempFolder dir;
        const std::string folder = dir.file("disk");
        std::unique_ptr<windisk::SmallDisk> disk;
        if (row.smallDisk) disk = std::make_unique<windisk::SmallDisk>(folder);
        if (row.smallDisk && !disk->mounted()) {
            std::printf("skipped without a small disk of its own (Wine as root): %s\n", row.what);
            continue;
        }
        windisk::makeFolder(folder);
        ASSERT_TRUE(put(folder + "\\note.txt", "4\r\n"));
        ASSERT_TRUE(put(folder + "\\nnote.txt", "Luca\r\n"));
        RealRun run(folder, longName);
        ASSERT_EQ(run.platform.boxes.size(), 2u);
        const std::size_t end = run.platform.boxes.size();
        row.breakIt(run, disk.get());
        run.scoreAndExit(7);
        if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
        reader = INVALID_HANDLE_VALUE;
        const auto shown = run.boxesFrom(end);
        ASSERT_EQ(shown.size(), 2u) << "the farewell, then one box that says the record was not saved";
        EXPECT_EQ(shown[1].kind, Box::Warning);
        EXPECT_EQ(shown[1].text, NotSaved + folder + "\nMotivo: " + row.reason + ".");
        EXPECT_EQ(read(folder + "\\note.txt"), "4\r\n");
        EXPECT_EQ(read(folder + "\\nnote.txt"), "Luca\r\n");
        Names left = entries(folder);
        std::erase(left, "filler");
        EXPECT_EQ(left, (Names{"nnote.txt", "note.txt", "record.lock"})) << "no journal or new file is left";
        windisk::setReadOnly(folder + "\\note.txt", false);
        windisk::setReadOnly(folder + "\\nnote.txt", false);
    }
}

// What stands in a record file's place and is no regular file. Each is
// reported once at the start, never blocks, and is never written through.
TEST(WindowsRecordFilesTest, OnlyRegularFilesInTheFolderAreEverUsed) {
    const char* const Link = "al suo posto c'è un collegamento a un altro file";
    const struct {
        const char* what;
        const char* name;
        const char* reason;
        std::function<bool(const std::string& path, const std::string& outside)> make;
    } table[] = {
        {"a folder as note.txt", "note.txt", "al suo posto c'è una cartella",
         [](const std::string& p, const std::string&) { return windisk::makeFolder(p); }},
        {"a folder as nnote.txt", "nnote.txt", "al suo posto c'è una cartella",
         [](const std::string& p, const std::string&) { return windisk::makeFolder(p); }},
        {"a link to a file outside as note.txt", "note.txt", Link,
         [](const std::string& p, const std::string& outside) { return windisk::makeFileLink(p, outside); }},
        {"a link to a file outside as nnote.txt", "nnote.txt", Link,
         [](const std::string& p, const std::string& outside) { return windisk::makeFileLink(p, outside); }},
        {"a link to a folder outside as note.txt", "note.txt", Link,
         [](const std::string& p, const std::string& outside) { return windisk::makeFolderLink(p, outside + ".folder"); }},
        {"a link to a folder outside as nnote.txt", "nnote.txt", Link,
         [](const std::string& p, const std::string& outside) { return windisk::makeFolderLink(p, outside + ".folder"); }},
        {"a dangling link", "nnote.txt", Link,
         [](const std::string& p, const std::string& outside) { return windisk::makeFileLink(p, outside + ".missing"); }},
        {"a pipe as note.txt", "note.txt", "al suo posto c'è un file speciale, non un normale file di testo",
         [](const std::string& p, const std::string&) { return windisk::makePipe(p); }},
        {"a pipe as nnote.txt", "nnote.txt", "al suo posto c'è un file speciale, non un normale file di testo",
         [](const std::string& p, const std::string&) { return windisk::makePipe(p); }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        windisk::TempFolder dir;
        const std::string folder = dir.file("Quintavo"), outside = dir.file("outside.txt");
        windisk::makeFolder(folder);
        windisk::makeFolder(outside + ".folder");
        ASSERT_TRUE(put(outside, "1\r\nroot:x:0:0\r\n"));
        ASSERT_TRUE(put(folder + "\\note.txt", "2\r\n"));
        ASSERT_TRUE(put(folder + "\\nnote.txt", "Luca\r\n"));
        DeleteFileW(windisk::wide(folder + "\\" + row.name).c_str());
        if (!row.make(folder + "\\" + row.name, outside)) {
            std::printf("skipped, this system cannot make it: %s\n", row.what);
            continue;
        }
        RealRun run(folder);
        ASSERT_EQ(run.platform.boxes.size(), 3u) << "the name, the greeting and one warning";
        EXPECT_EQ(run.platform.boxes[2].kind, Box::Warning);
        EXPECT_EQ(run.platform.boxes[2].text, PlayWithout + folder + "\nMotivo: il file " + row.name + ": " + row.reason + ".");
        EXPECT_NE(run.platform.caption(Label::lblpunti), "1") << "the link's target is not shown";
        run.scoreAndExit(9);
        EXPECT_EQ(run.platform.boxes.back().kind, Box::Warning);
        EXPECT_EQ(read(outside), "1\r\nroot:x:0:0\r\n");
        EXPECT_EQ(entries(outside + ".folder"), Names{}) << "nothing is written into a linked folder";
        EXPECT_EQ(read(outside + ".missing"), "<missing>") << "a dangling link's target is never made";
        EXPECT_EQ(entries(folder), (Names{"nnote.txt", "note.txt", "record.lock"}));
        EXPECT_TRUE(!windisk::underWine() || !windisk::hostRegularFile(folder + "\\" + row.name)) << "what stood there stays";
    }
}

// A link put in a record file's place while the game is played: the save
// reads the record again and refuses a score file that is a link, and puts a
// file of its own in the place of a name file that is one; never does it
// write where a link points.
TEST(WindowsRecordFilesTest, ALinkMadeDuringTheRunIsNeverWrittenThrough) {
    const struct {
        const char* name;
        const char* shown;  // the last box
        const char* score;  // in the folder after
        const char* holder;
    } table[] = {
        {"note.txt", "Motivo: il file note.txt: al suo posto c'è un collegamento a un altro file.", nullptr, "Luca\r\n"},
        {"nnote.txt", "Ok ho registrato il tuo record, C A M P I O N E", "8\r\n", "Anna\r\n"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        windisk::TempFolder dir;
        const std::string folder = dir.file("Quintavo"), outside = dir.file("outside.txt");
        windisk::makeFolder(folder);
        ASSERT_TRUE(put(outside, "1\r\n"));
        ASSERT_TRUE(put(folder + "\\note.txt", "1\r\n"));
        ASSERT_TRUE(put(folder + "\\nnote.txt", "Luca\r\n"));
        RealRun run(folder);
        ASSERT_EQ(run.platform.boxes.size(), 2u);
        DeleteFileW(windisk::wide(folder + "\\" + row.name).c_str());
        if (!windisk::makeFileLink(folder + "\\" + row.name, outside)) {
            std::printf("skipped, this system cannot make a link to a file\n");
            return;
        }
        run.scoreAndExit(8);
        EXPECT_NE(run.platform.boxes.back().text.find(row.shown), std::string::npos) << run.platform.boxes.back().text;
        EXPECT_EQ(read(outside), "1\r\n");
        if (row.score) {
            EXPECT_EQ(read(folder + "\\note.txt"), row.score);
        }
        EXPECT_EQ(read(folder + "\\nnote.txt"), row.holder);
        EXPECT_EQ(entries(folder), (Names{"nnote.txt", "note.txt", "record.lock"}));
    }
}

TEST(WindowsRecordFilesTest, LinksAsTheJournalOrTheLockAreNeverFollowed) {
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling links" : "links to a file outside");
        windisk::TempFolder dir;
        const std::string folder = dir.file("Quintavo"), outside = dir.file("outside.txt");
        const std::string target = dangling ? outside + ".missing" : outside;
        windisk::makeFolder(folder);
        ASSERT_TRUE(put(outside, "keep me\n"));
        ASSERT_TRUE(put(folder + "\\note.txt", "2\r\n"));
        ASSERT_TRUE(put(folder + "\\nnote.txt", "Luca\r\n"));
        if (!windisk::makeFileLink(folder + "\\record.journal", target) || !windisk::makeFileLink(folder + "\\note.txt.new", target)) {
            std::printf("skipped, this system cannot make a link to a file\n");
            return;
        }
        {
            RealRun run(folder);
            EXPECT_EQ(run.platform.boxes.size(), 2u) << run.platform.boxes.back().text;
            EXPECT_EQ(run.platform.caption(Label::lblpunti), "2");
            run.scoreAndExit(3);
            EXPECT_EQ(run.platform.boxes.back().text, "Ok ho registrato il tuo record, C A M P I O N E");
        }
        EXPECT_EQ(read(outside), "keep me\n");
        EXPECT_EQ(read(outside + ".missing"), "<missing>");
        EXPECT_EQ(read(folder + "\\note.txt"), "3\r\n");
        EXPECT_EQ(entries(folder), (Names{"nnote.txt", "note.txt", "record.lock"}));
    }
    // A lock file that leads elsewhere is refused.
    windisk::TempFolder dir;
    const std::string folder = dir.file("Quintavo"), outside = dir.file("outside.txt");
    windisk::makeFolder(folder);
    windisk::makeFolder(outside + ".folder");
    ASSERT_TRUE(put(outside, "keep me\n"));
    for (const bool toAFolder : {false, true}) {
        SCOPED_TRACE(toAFolder ? "a link to a folder as the lock" : "a link to a file as the lock");
        ASSERT_TRUE(windisk::removeName(folder + "\\record.lock"));
        ASSERT_TRUE(toAFolder ? windisk::makeFolderLink(folder + "\\record.lock", outside + ".folder")
                              : windisk::makeFileLink(folder + "\\record.lock", outside));
        RealRun locked(folder);
        ASSERT_EQ(locked.platform.boxes.size(), 3u);
        EXPECT_EQ(locked.platform.boxes[2].text,
                  PlayWithout + folder + "\nMotivo: il file record.lock: al suo posto c'è un collegamento a un altro file.");
        EXPECT_EQ(read(outside), "keep me\n");
        EXPECT_EQ(entries(outside + ".folder"), Names{});
    }
}

TEST(WindowsRecordFilesTest, TheFolderItself) {
    windisk::TempFolder dir;
    ASSERT_TRUE(put(dir.file("blocker"), "keep me\n"));
    const struct {
        const char* what;
        std::string folder;
    } blocked[] = {{"a file as the folder", dir.file("blocker")}, {"a file as its parent", dir.file("blocker") + "\\Quintavo"}};
    for (const auto& row : blocked) {
        SCOPED_TRACE(row.what);
        RealRun run(row.folder);
        ASSERT_EQ(run.platform.boxes.size(), 3u) << "one box for the folder, none for each file";
        EXPECT_EQ(run.platform.boxes[2].text, PlayWithout + row.folder + "\nMotivo: al suo posto c'è un file.");
        EXPECT_EQ(read(dir.file("blocker")), "keep me\n");
    }
    // A folder the user linked elsewhere is followed; the files in it are not.
    windisk::makeFolder(dir.file("real"));
    if (!windisk::makeFolderLink(dir.file("linked"), dir.file("real"))) {
        std::printf("skipped, this system cannot make a link to a folder\n");
        return;
    }
    RealRun linked(dir.file("linked"));
    EXPECT_EQ(linked.platform.boxes.size(), 2u);
    linked.scoreAndExit(1);
    EXPECT_EQ(read(dir.file("real\\note.txt")), "1\r\n");
}

}  // namespace
