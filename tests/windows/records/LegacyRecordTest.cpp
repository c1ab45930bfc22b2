// A family moving from the old program: its note.txt and nnote.txt in the
// Windows directory, in the ANSI code page, carried over once into a records
// folder that holds no record yet, and never changed.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <memory>

#include "Child.h"
#include "FakeDesktop.h"
#include "RecordRun.h"
#include "WinDisk.h"
#include "game/Game.h"
#include "game/RecordStore.h"
#include "records/LegacyRecord.h"
#include "records/WithRecordFiles.h"
#include "win32/WideText.h"

namespace {

using recordrun::RealFiles;
using recordrun::NextStart;
using quintavo::Label;
using disk::entries;
using disk::put;
using disk::read;
using Names = std::vector<std::string>;

const std::string None = "<none>", Folder = "<folder>";

void place(const std::string& path, const std::string& what) {
    if (what == Folder) {
        ASSERT_TRUE(disk::makeFolder(path));
    } else if (what != None) {
        ASSERT_TRUE(put(path, what));
    }
}

// A file's bytes, or Folder.
std::string what(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(disk::wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Folder : read(path);
}

TEST(LegacyRecordTest, TheOldRecordIsCarriedOverOnlyWhenThereIsNoneYet) {
    const std::string endless(static_cast<std::size_t>(quintavo::RecordReadLimit) + 10, '1');
    const struct {
        const char* what;
        std::string oldScore, oldName;  // in the Windows directory
        std::string newScore, newName;  // in the records folder before
        unsigned codePage;              // 0: the system's ANSI code page
        bool carried;
        std::string score, name;  // in the records folder after
    } table[] = {
        {"no old files", None, None, None, None, 1252, false, "", ""},
        {"both old files", "37\r\n", "Giulia\r\n", None, None, 1252, true, "37\r\n", "Giulia\r\n"},
        {"an old name in CP1252", "12\r\n", "Nicol\xf2 P\xe8\r\n", None, None, 1252, true, "12\r\n", "Nicol\xc3\xb2 P\xc3\xa8\r\n"},
        {"an old name in the DOS code page 850", "12\r\n", "Nicol\x95 P\x8a\r\n", None, None, 850, true, "12\r\n",
         "Nicol\xc3\xb2 P\xc3\xa8\r\n"},
        {"an empty old score file", "", "Giulia\r\n", None, None, 1252, false, "", ""},
        {"an old score of nothing", "0\r\n", "Giulia\r\n", None, None, 1252, false, "", ""},
        {"an old score that is no number", "molti\r\n", "Giulia\r\n", None, None, 1252, false, "", ""},
        {"old lines without a line end", "25", "Marco", None, None, 1252, true, "25\r\n", "Marco\r\n"},
        {"old lines ended by LF alone", "14\n", "Sara\n", None, None, 1252, true, "14\r\n", "Sara\r\n"},
        {"an empty old name", "12\r\n", "\r\n", None, None, 1252, true, "12\r\n", "\r\n"},
        {"a tab in the old name", "12\r\n", "Giu\tlia\r\n", None, None, 1252, true, "12\r\n", "Giu lia\r\n"},
        {"no old name file", "37\r\n", None, None, None, 1252, false, "", ""},
        {"no old score file", None, "Giulia\r\n", None, None, 1252, false, "", ""},
        {"a folder as the old name file", "37\r\n", Folder, None, None, 1252, false, "", ""},
        {"a folder as the old score file", Folder, "Giulia\r\n", None, None, 1252, false, "", ""},
        {"a long old score file: its first line", "8\r\n" + std::string(100000, 'x'), "Giulia\r\n", None, None, 1252, true,
         "8\r\n", "Giulia\r\n"},
        {"an old score line longer than a record is read", endless, "Giulia\r\n", None, None, 1252, false, "", ""},
        {"a record already in the new folder", "37\r\n", "Giulia\r\n", "50\r\n", "Anna\r\n", 1252, false, "50\r\n",
         "Anna\r\n"},
        {"a new score file that is empty", "37\r\n", "Giulia\r\n", "", "Anna\r\n", 1252, true, "37\r\n", "Giulia\r\n"},
        {"a folder as the new score file", "37\r\n", "Giulia\r\n", Folder, "Anna\r\n", 1252, false, Folder, "Anna\r\n"},
        {"a folder as the new name file", "37\r\n", "Giulia\r\n", "", Folder, 1252, false, "", Folder},
        {"an old name in the ANSI code page", "12\r\n", "Nicol\xf2 P\xe8\r\n", None, None, 0, true, "12\r\n",
         "Nicol\xc3\xb2 P\xc3\xa8\r\n"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        if (row.codePage == 0 && GetACP() != 1252) {
            std::printf("skipped, the ANSI code page here is %u, not 1252: %s\n", GetACP(), row.what);
            continue;
        }
        disk::TempFolder dir;
        const std::string oldFolder = dir.file("WINDOWS"), newFolder = dir.file("Quintavo");
        ASSERT_TRUE(disk::makeFolder(oldFolder));
        ASSERT_TRUE(disk::makeFolder(newFolder));
        place(oldFolder + "\\note.txt", row.oldScore);
        place(oldFolder + "\\nnote.txt", row.oldName);
        place(newFolder + "\\note.txt", row.newScore);
        place(newFolder + "\\nnote.txt", row.newName);
        const Names oldEntries = entries(oldFolder);
        const std::string oldScore = read(oldFolder + "\\note.txt"), oldName = read(oldFolder + "\\nnote.txt");

        const bool carried = row.codePage == 0 ? records::carryOverOldRecord(newFolder, oldFolder)
                                               : records::carryOverOldRecord(newFolder, oldFolder, row.codePage);
        EXPECT_EQ(carried, row.carried);
        EXPECT_EQ(what(newFolder + "\\note.txt"), row.score);
        EXPECT_EQ(what(newFolder + "\\nnote.txt"), row.name);
        EXPECT_EQ(entries(newFolder), (Names{"nnote.txt", "note.txt", "record.lock"})) << "no journal is left";
        EXPECT_EQ(entries(oldFolder), oldEntries) << "nothing is made or left in the Windows directory";
        EXPECT_EQ(read(oldFolder + "\\note.txt"), oldScore) << "the old files are untouched";
        EXPECT_EQ(read(oldFolder + "\\nnote.txt"), oldName);
    }
}

TEST(LegacyRecordTest, TheFoldersOnEitherSide) {
    disk::TempFolder dir;
    const std::string oldFolder = dir.file("WINDOWS");
    ASSERT_TRUE(disk::makeFolder(oldFolder));
    ASSERT_TRUE(put(oldFolder + "\\note.txt", "37\r\n"));
    ASSERT_TRUE(put(oldFolder + "\\nnote.txt", "Giulia\r\n"));
    // No Windows directory: nothing to carry, and nothing is made in its place.
    EXPECT_FALSE(records::carryOverOldRecord(dir.file("Quintavo"), dir.file("nowhere")));
    EXPECT_EQ(read(dir.file("nowhere")), "<missing>");
    EXPECT_EQ(entries(dir.file("nowhere")), Names{});
    // A records folder that is not there yet is made with its parents.
    const std::string fresh = dir.file("Roaming\\Quintavo");
    EXPECT_TRUE(records::carryOverOldRecord(fresh, oldFolder));
    EXPECT_EQ(read(fresh + "\\note.txt"), "37\r\n");
    // A file in the records folder's place: nothing carried, nothing broken.
    ASSERT_TRUE(put(dir.file("blocker"), "keep me\n"));
    EXPECT_FALSE(records::carryOverOldRecord(dir.file("blocker"), oldFolder));
    EXPECT_EQ(read(dir.file("blocker")), "keep me\n");
}

// What the host makes and Wine shows as no regular file: a pipe, a link to a folder.
TEST(LegacyRecordTest, AnOldFileThatIsNoRegularFileCarriesNothing) {
    const struct {
        const char* what;
        const char* name;
        bool (*make)(const std::string& path, const std::string& elsewhere);
    } table[] = {
        {"a pipe as the old score file", "note.txt", [](const std::string& p, const std::string&) { return disk::makePipe(p); }},
        {"a link to a folder as the old name file", "nnote.txt",
         [](const std::string& p, const std::string& elsewhere) { return disk::makeFolderLink(p, elsewhere); }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        disk::TempFolder dir;
        const std::string oldFolder = dir.file("WINDOWS"), newFolder = dir.file("Quintavo");
        ASSERT_TRUE(disk::makeFolder(oldFolder));
        ASSERT_TRUE(disk::makeFolder(dir.file("elsewhere")));
        ASSERT_TRUE(put(oldFolder + "\\note.txt", "37\r\n"));
        ASSERT_TRUE(put(oldFolder + "\\nnote.txt", "Giulia\r\n"));
        ASSERT_TRUE(disk::removeName(oldFolder + "\\" + row.name));
        if (!row.make(oldFolder + "\\" + row.name, dir.file("elsewhere"))) {
            std::printf("skipped, this system cannot make it: %s\n", row.what);
            continue;
        }
        EXPECT_FALSE(records::carryOverOldRecord(newFolder, oldFolder));
        EXPECT_EQ(read(newFolder + "\\note.txt"), "");
        EXPECT_EQ(entries(dir.file("elsewhere")), Names{});
    }
}

TEST(LegacyRecordTest, TheNextRunShowsTheCarriedRecordAndCanBeatIt) {
    disk::TempFolder dir;
    const std::string oldFolder = dir.file("WINDOWS"), newFolder = dir.file("Quintavo");
    ASSERT_TRUE(disk::makeFolder(oldFolder));
    ASSERT_TRUE(put(oldFolder + "\\note.txt", "37\r\n"));
    ASSERT_TRUE(put(oldFolder + "\\nnote.txt", "Nicol\xf2\r\n"));
    ASSERT_TRUE(records::carryOverOldRecord(newFolder, oldFolder, 1252));
    EXPECT_FALSE(records::carryOverOldRecord(newFolder, oldFolder, 1252)) << "once only";
    {
        NextStart next(newFolder);
        EXPECT_EQ(next.platform.boxes.size(), 2u);
        EXPECT_EQ(next.platform.caption(Label::lblpunti), "37");
        EXPECT_EQ(next.platform.caption(Label::lblnome), "Nicol\xc3\xb2");
        next.platform.captions[Label::lblScore] = "40";
        try {
            next.game.run.ExitRun();
        } catch (const quintavo::test::EndOfProgram&) {
        }
        EXPECT_EQ(next.platform.boxes.back().text, "Ok ho registrato il tuo record, C A M P I O N E");
    }
    EXPECT_FALSE(records::carryOverOldRecord(newFolder, oldFolder, 1252));
    EXPECT_EQ(read(newFolder + "\\note.txt"), "40\r\n");
    EXPECT_EQ(read(newFolder + "\\nnote.txt"), "Luca\r\n");
    EXPECT_EQ(read(oldFolder + "\\note.txt"), "37\r\n");
}

// Two copies started at once, while a third holds the records' lock: both
// wait for it, and then only one of them carries the record.
TEST(LegacyRecordTest, TwoCopiesStartingTogetherCarryItOnce) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        disk::TempFolder dir;
        const std::string oldFolder = dir.file("WINDOWS"), newFolder = dir.file("Quintavo");
        ASSERT_TRUE(disk::makeFolder(oldFolder));
        ASSERT_TRUE(put(oldFolder + "\\note.txt", "37\r\n"));
        ASSERT_TRUE(put(oldFolder + "\\nnote.txt", "Giulia\r\n"));
        recordrun::Child holder({"lock", newFolder});
        ASSERT_EQ(holder.line(), "locked");
        recordrun::Child one({"carry", newFolder, oldFolder}), two({"carry", newFolder, oldFolder});
        ASSERT_EQ(one.line(), "ready");
        ASSERT_EQ(two.line(), "ready");
        one.say("go");
        two.say("go");
        EXPECT_EQ(one.line(std::chrono::milliseconds(500)), std::nullopt) << "it carried without the lock";
        EXPECT_EQ(two.line(std::chrono::milliseconds(10)), std::nullopt) << "it carried without the lock";
        holder.say("unlock");
        const auto first = one.line(), second = two.line();
        ASSERT_TRUE(first && second);
        EXPECT_EQ((*first == "carried") + (*second == "carried"), 1) << *first << ", " << *second;
        EXPECT_EQ(read(newFolder + "\\note.txt"), "37\r\n");
        EXPECT_EQ(read(newFolder + "\\nnote.txt"), "Giulia\r\n");
    }
}

TEST(LegacyRecordTest, TheFoldersOfWindows) {
    wchar_t appData[MAX_PATH + 1], windows[MAX_PATH + 1];
    ASSERT_GT(GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH + 1), 0u);
    ASSERT_GT(GetEnvironmentVariableW(L"WINDIR", windows, MAX_PATH + 1), 0u);
    const std::string folder = records::recordsFolderOnWindows();
    EXPECT_EQ(folder, win32::utf8FromWide(appData) + "\\Quintavo");
    EXPECT_TRUE(folder.ends_with("\\AppData\\Roaming\\Quintavo")) << folder;
    EXPECT_EQ(CompareStringOrdinal(disk::wide(records::windowsFolder()).c_str(), -1, windows, -1, TRUE), CSTR_EQUAL)
        << records::windowsFolder();
}

}  // namespace
