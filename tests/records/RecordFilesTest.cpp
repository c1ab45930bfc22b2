// The record files on a real disk, on every desktop: exact bytes; the
// folders of a first start; a save that fails at any step leaves the old
// record whole and says so; nothing but a regular file in the records folder
// is ever opened, waited on or written.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>

#include "Disk.h"
#include "FakeDesktop.h"
#include "RecordRun.h"
#include "game/Game.h"
#include "records/WithRecordFiles.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

using recordrun::RealFiles;
using recordrun::RealRun;
using quintavo::Label;
using quintavo::test::Box;
using disk::entries;
using disk::put;
using disk::read;
using disk::Separator;
using Names = std::vector<std::string>;

const std::string Saved = "Ok ho registrato il tuo record, C A M P I O N E";
const std::string NotSaved = "Non ho potuto salvare il tuo record.\n\nCartella del record: ";
const std::string PlayWithout =
    "Si può giocare lo stesso, ma questa volta il record non verrà salvato.\n\nCartella del record: ";
const Names RecordFiles{"nnote.txt", "note.txt", "record.lock"};

std::string in(const std::string& folder, const std::string& name) { return folder + Separator + name; }

TEST(RecordFilesTest, ASaveWritesExactBytesAndLeavesNothingBehind) {
    disk::TempFolder dir;
    ASSERT_TRUE(put(dir.file("note.txt"), "5\r\nold line\r\n"));
    ASSERT_TRUE(put(dir.file("nnote.txt"), "Luca\r\n"));
    RealRun run(dir.path(), "Zoë 小明");
    EXPECT_EQ(run.platform.boxes.size(), 2u);
    EXPECT_EQ(run.platform.caption(Label::lblpunti), "5");
    run.scoreAndExit(12);
    EXPECT_EQ(run.platform.boxes.back().text, Saved);
    EXPECT_EQ(read(dir.file("note.txt")), "\x31\x32\x0d\x0a");
    EXPECT_EQ(read(dir.file("nnote.txt")), "Zo\xc3\xab \xe5\xb0\x8f\xe6\x98\x8e\r\n");
    EXPECT_EQ(entries(dir.path()), RecordFiles);
}

TEST(RecordFilesTest, TheFirstStartMakesTheFolderAndEmptyFiles) {
    // However the shell spells the folder, it is made with its parents.
    const struct {
        const char* what;
        const char* spelled;  // under the temporary folder
        const char* made;
    } table[] = {
        {"slashes", "/dati/quintavo", "/dati/quintavo"},
        {"a trailing separator", "/dati/quintavo/", "/dati/quintavo"},
        {"letters that are not ASCII", "/Jürgen Größe/quintavo è", "/Jürgen Größe/quintavo è"},
#ifdef _WIN32
        {"backslashes", "\\dati\\Quintavo", "\\dati\\Quintavo"},
#endif
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        disk::TempFolder dir;
        RealRun run(dir.path() + row.spelled);
        EXPECT_EQ(run.platform.boxes.size(), 2u) << run.platform.boxes.back().text;
        const std::string folder = dir.path() + row.made;
        EXPECT_EQ(read(in(folder, "note.txt")), "");
        EXPECT_EQ(read(in(folder, "nnote.txt")), "");
        run.scoreAndExit(3);
        EXPECT_EQ(read(in(folder, "note.txt")), "3\r\n");
        EXPECT_EQ(read(in(folder, "nnote.txt")), "Anna\r\n");
    }
}

// The folders made are flushed before anything is saved in them; when a
// flush fails, the record cannot be kept this time, and the player is told.
TEST(RecordFilesTest, AFolderMadeThatCannotBeFlushedIsTold) {
    disk::TempFolder dir;
    const std::string parent = dir.file("dati"), folder = in(parent, "quintavo");
    RealFiles platform;
    std::vector<std::string> flushed;
    platform.files.faultPoint = [&](std::string_view at) {
        if (at.starts_with("fsync folder ")) flushed.emplace_back(at.substr(13));
        return at == "fsync folder " + dir.path() ? EIO : 0;
    };
    platform.recordsDir = folder;
    platform.names.push_back("Anna");
    quintavo::Game game{platform};
    game.run.StartRun();
    EXPECT_EQ(flushed, (Names{folder, parent, dir.path()})) << "each folder made, then the one it was made in";
    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_EQ(platform.boxes[2].text, PlayWithout + folder + "\nMotivo: errore del disco.");
    // The folders stand: the next start finds them and makes the record files.
    RealRun next(folder);
    EXPECT_EQ(next.platform.boxes.size(), 2u);
    EXPECT_EQ(entries(folder), RecordFiles);
}

#ifdef EDQUOT
constexpr int QuotaReached = EDQUOT;
#else
constexpr int QuotaReached = ENOSPC;  // Windows' own quota error is read as a full disk
#endif

// A file size limit (ulimit -f) for the run, where the system has one;
// false where it has none.
class FileSizeLimit {
public:
    bool set(long long bytes) {
#ifdef _WIN32
        (void)bytes;
        return false;
#else
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        return set_;
#endif
    }
    ~FileSizeLimit() {
#ifndef _WIN32
        if (set_) setrlimit(RLIMIT_FSIZE, &before_);
#endif
    }

private:
#ifndef _WIN32
    rlimit before_{};
#endif
    bool set_ = false;
};

TEST(RecordFilesTest, AFailedSaveKeepsTheOldRecordAndSaysSo) {
    const std::string longName(5000, 'B');
    // Wine answers a write on a read-only disk with "access denied"; Linux,
    // and Windows itself, with "write-protected".
    const std::string readOnlyDisk = disk::underWine() ? "permesso negato" : "il disco è protetto da scrittura";
    const auto failAt = [](std::string point, int error) {
        return [=](RealRun& run, const disk::SmallDisk*, FileSizeLimit&) {
            run.platform.files.faultPoint = [=](std::string_view at) { return at == point ? error : 0; };
            return true;
        };
    };
    const struct {
        const char* what;
        std::string reason;
        bool smallDisk;  // needs a disk of its own: as root
        // Breaks the save; false where this system cannot.
        std::function<bool(RealRun&, const disk::SmallDisk*, FileSizeLimit&)> breakIt;
    } table[] = {
        {"file size limit (ulimit -f)", "il file sarebbe più grande di quanto è permesso scrivere", false,
         [](RealRun&, const disk::SmallDisk*, FileSizeLimit& limit) { return limit.set(1000); }},
        {"disk full", "il disco è pieno", true,
         [](RealRun&, const disk::SmallDisk* small, FileSizeLimit&) {
             small->fill();
             return true;
         }},
        {"read-only disk", readOnlyDisk, true,
         [](RealRun&, const disk::SmallDisk* small, FileSizeLimit&) { return small->makeReadOnly(); }},
        {"name file made read-only", "il file è protetto da scrittura", false,
         [](RealRun& run, const disk::SmallDisk*, FileSizeLimit&) {
             return disk::setReadOnly(in(run.platform.recordsDir, "nnote.txt"), true);
         }},
        {"score file made read-only", "il file è protetto da scrittura", false,
         [](RealRun& run, const disk::SmallDisk*, FileSizeLimit&) {
             return disk::setReadOnly(in(run.platform.recordsDir, "note.txt"), true);
         }},
        {"I/O error syncing the new name", "errore del disco", false, failAt("fsync nnote.txt.new", EIO)},
        {"disk full writing the new name", "il disco è pieno", false, failAt("write nnote.txt.new", ENOSPC)},
        {"quota reached closing the journal", "il disco è pieno", false, failAt("close record.journal.new", QuotaReached)},
        {"I/O error renaming the new score", "errore del disco", false, failAt("rename note.txt", EIO)},
        {"I/O error syncing the folder", "errore del disco", false, failAt("fsync folder", EIO)},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        disk::TempFolder dir;
        const std::string folder = dir.file("disk");
        std::unique_ptr<disk::SmallDisk> small;
        if (row.smallDisk) small = std::make_unique<disk::SmallDisk>(folder);
        if (row.smallDisk && !small->mounted()) {
            std::printf("skipped without a small disk of its own (as root): %s\n", row.what);
            continue;
        }
        disk::makeFolder(folder);
        ASSERT_TRUE(put(in(folder, "note.txt"), "4\r\n"));
        ASSERT_TRUE(put(in(folder, "nnote.txt"), "Luca\r\n"));
        RealRun run(folder, longName);
        ASSERT_EQ(run.platform.boxes.size(), 2u);
        const std::size_t end = run.platform.boxes.size();
        {
            FileSizeLimit limit;
            if (!row.breakIt(run, small.get(), limit)) {
                std::printf("skipped, this system cannot: %s\n", row.what);
                continue;
            }
            run.scoreAndExit(7);
        }
        const auto shown = run.boxesFrom(end);
        ASSERT_EQ(shown.size(), 2u) << "the farewell, then one box that says the record was not saved";
        EXPECT_EQ(shown[1].kind, Box::Warning);
        EXPECT_EQ(shown[1].text, NotSaved + folder + "\nMotivo: " + row.reason + ".");
        EXPECT_EQ(read(in(folder, "note.txt")), "4\r\n");
        EXPECT_EQ(read(in(folder, "nnote.txt")), "Luca\r\n");
        Names left = entries(folder);
        std::erase(left, "filler");
        EXPECT_EQ(left, RecordFiles) << "no journal or new file is left";
        disk::setReadOnly(in(folder, "note.txt"), false);
        disk::setReadOnly(in(folder, "nnote.txt"), false);
    }
}

// What stands in a record file's place and is no regular file. Each is
// reported once at the start, never blocks, and is never written through.
TEST(RecordFilesTest, OnlyRegularFilesInTheFolderAreEverUsed) {
    const char* const Link = "al suo posto c'è un collegamento a un altro file";
    const char* const Special = "al suo posto c'è un file speciale, non un normale file di testo";
    const char* const Folder = "al suo posto c'è una cartella";
    using Make = std::function<bool(const std::string& path, const std::string& outside)>;
    const Make folder = [](const std::string& p, const std::string&) { return disk::makeFolder(p); };
    const Make fileLink = [](const std::string& p, const std::string& outside) { return disk::makeFileLink(p, outside); };
    const Make folderLink = [](const std::string& p, const std::string& outside) {
        return disk::makeFolderLink(p, outside + ".folder");
    };
    const Make pipe = [](const std::string& p, const std::string&) { return disk::makePipe(p); };
    const struct {
        const char* what;
        const char* name;
        const char* reason;
        Make make;
    } table[] = {
        {"a folder as note.txt", "note.txt", Folder, folder},
        {"a folder as nnote.txt", "nnote.txt", Folder, folder},
        {"a link to a file outside as note.txt", "note.txt", Link, fileLink},
        {"a link to a file outside as nnote.txt", "nnote.txt", Link, fileLink},
        {"a link to a folder outside as note.txt", "note.txt", Link, folderLink},
        {"a link to a folder outside as nnote.txt", "nnote.txt", Link, folderLink},
        {"a dangling link", "nnote.txt", Link,
         [](const std::string& p, const std::string& outside) { return disk::makeFileLink(p, outside + ".missing"); }},
        // Wine shows a link of its host as what it points to: here a device.
        {"a link to the terminal", "nnote.txt", disk::underWine() ? Special : Link,
         [](const std::string& p, const std::string&) { return disk::makeTerminalLink(p); }},
        {"a pipe as note.txt", "note.txt", Special, pipe},
        {"a pipe as nnote.txt", "nnote.txt", Special, pipe},
        {"a socket as note.txt", "note.txt", Special, [](const std::string& p, const std::string&) { return disk::makeSocket(p); }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        disk::TempFolder dir;
        const std::string records = dir.file("quintavo"), outside = dir.file("outside.txt");
        disk::makeFolder(records);
        disk::makeFolder(outside + ".folder");
        ASSERT_TRUE(put(outside, "1\r\nroot:x:0:0\r\n"));
        ASSERT_TRUE(put(in(records, "note.txt"), "2\r\n"));
        ASSERT_TRUE(put(in(records, "nnote.txt"), "Luca\r\n"));
        ASSERT_TRUE(disk::removeName(in(records, row.name)));
        if (!row.make(in(records, row.name), outside)) {
            std::printf("skipped, this system cannot make it: %s\n", row.what);
            continue;
        }
        RealRun run(records);
        ASSERT_EQ(run.platform.boxes.size(), 3u) << "the name, the greeting and one warning";
        EXPECT_EQ(run.platform.boxes[2].kind, Box::Warning);
        EXPECT_EQ(run.platform.boxes[2].text, PlayWithout + records + "\nMotivo: il file " + row.name + ": " + row.reason + ".");
        EXPECT_NE(run.platform.caption(Label::lblpunti), "1") << "the link's target is not shown";
        run.scoreAndExit(9);
        EXPECT_EQ(run.platform.boxes.back().kind, Box::Warning);
        EXPECT_EQ(read(outside), "1\r\nroot:x:0:0\r\n");
        EXPECT_EQ(entries(outside + ".folder"), Names{}) << "nothing is written into a linked folder";
        EXPECT_EQ(read(outside + ".missing"), "<missing>") << "a dangling link's target is never made";
        EXPECT_EQ(entries(records), RecordFiles);
        EXPECT_FALSE(disk::regularFile(in(records, row.name))) << "what stood there stays";
    }
}

// A link put in a record file's place while the game is played: the save
// reads the record again and refuses a score file that is a link, and puts a
// file of its own in the place of a name file that is one; never does it
// write where a link points.
TEST(RecordFilesTest, ALinkMadeDuringTheRunIsNeverWrittenThrough) {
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
        disk::TempFolder dir;
        const std::string records = dir.file("quintavo"), outside = dir.file("outside.txt");
        disk::makeFolder(records);
        ASSERT_TRUE(put(outside, "1\r\n"));
        ASSERT_TRUE(put(in(records, "note.txt"), "1\r\n"));
        ASSERT_TRUE(put(in(records, "nnote.txt"), "Luca\r\n"));
        RealRun run(records);
        ASSERT_EQ(run.platform.boxes.size(), 2u);
        ASSERT_TRUE(disk::removeName(in(records, row.name)));
        if (!disk::makeFileLink(in(records, row.name), outside)) {
            std::printf("skipped, this system cannot make a link to a file\n");
            return;
        }
        run.scoreAndExit(8);
        EXPECT_NE(run.platform.boxes.back().text.find(row.shown), std::string::npos) << run.platform.boxes.back().text;
        EXPECT_EQ(read(outside), "1\r\n");
        if (row.score) {
            EXPECT_EQ(read(in(records, "note.txt")), row.score);
        }
        EXPECT_EQ(read(in(records, "nnote.txt")), row.holder);
        EXPECT_EQ(entries(records), RecordFiles);
    }
}

TEST(RecordFilesTest, LinksAsTheJournalOrTheLockAreNeverFollowed) {
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling links" : "links to a file outside");
        disk::TempFolder dir;
        const std::string records = dir.file("quintavo"), outside = dir.file("outside.txt");
        const std::string target = dangling ? outside + ".missing" : outside;
        disk::makeFolder(records);
        ASSERT_TRUE(put(outside, "keep me\n"));
        ASSERT_TRUE(put(in(records, "note.txt"), "2\r\n"));
        ASSERT_TRUE(put(in(records, "nnote.txt"), "Luca\r\n"));
        if (!disk::makeFileLink(in(records, "record.journal"), target) ||
            !disk::makeFileLink(in(records, "note.txt.new"), target)) {
            std::printf("skipped, this system cannot make a link to a file\n");
            return;
        }
        {
            RealRun run(records);
            EXPECT_EQ(run.platform.boxes.size(), 2u) << run.platform.boxes.back().text;
            EXPECT_EQ(run.platform.caption(Label::lblpunti), "2");
            run.scoreAndExit(3);
            EXPECT_EQ(run.platform.boxes.back().text, Saved);
        }
        EXPECT_EQ(read(outside), "keep me\n");
        EXPECT_EQ(read(outside + ".missing"), "<missing>");
        EXPECT_EQ(read(in(records, "note.txt")), "3\r\n");
        EXPECT_EQ(entries(records), RecordFiles);
    }
    // A lock file that leads elsewhere is refused.
    disk::TempFolder dir;
    const std::string records = dir.file("quintavo"), outside = dir.file("outside.txt");
    disk::makeFolder(records);
    disk::makeFolder(outside + ".folder");
    ASSERT_TRUE(put(outside, "keep me\n"));
    for (const bool toAFolder : {false, true}) {
        SCOPED_TRACE(toAFolder ? "a link to a folder as the lock" : "a link to a file as the lock");
        ASSERT_TRUE(disk::removeName(in(records, "record.lock")));
        ASSERT_TRUE(toAFolder ? disk::makeFolderLink(in(records, "record.lock"), outside + ".folder")
                              : disk::makeFileLink(in(records, "record.lock"), outside));
        RealRun locked(records);
        ASSERT_EQ(locked.platform.boxes.size(), 3u);
        EXPECT_EQ(locked.platform.boxes[2].text,
                  PlayWithout + records + "\nMotivo: il file record.lock: al suo posto c'è un collegamento a un altro file.");
        EXPECT_EQ(read(outside), "keep me\n");
        EXPECT_EQ(entries(outside + ".folder"), Names{});
    }
}

TEST(RecordFilesTest, TheFolderItself) {
    disk::TempFolder dir;
    ASSERT_TRUE(put(dir.file("blocker"), "keep me\n"));
    const struct {
        const char* what;
        std::string folder;
    } blocked[] = {{"a file as the folder", dir.file("blocker")}, {"a file as its parent", in(dir.file("blocker"), "quintavo")}};
    for (const auto& row : blocked) {
        SCOPED_TRACE(row.what);
        RealRun run(row.folder);
        ASSERT_EQ(run.platform.boxes.size(), 3u) << "one box for the folder, none for each file";
        EXPECT_EQ(run.platform.boxes[2].text, PlayWithout + row.folder + "\nMotivo: al suo posto c'è un file.");
        EXPECT_EQ(read(dir.file("blocker")), "keep me\n");
    }
    // A folder the user linked elsewhere is followed; the files in it are not.
    disk::makeFolder(dir.file("real"));
    if (!disk::makeFolderLink(dir.file("linked"), dir.file("real"))) {
        std::printf("skipped, this system cannot make a link to a folder\n");
        return;
    }
    RealRun linked(dir.file("linked"));
    EXPECT_EQ(linked.platform.boxes.size(), 2u);
    linked.scoreAndExit(1);
    EXPECT_EQ(read(in(dir.file("real"), "note.txt")), "1\r\n");
}

}  // namespace
