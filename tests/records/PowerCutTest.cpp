// A save of the record pair taken through every disk that a power cut may
// leave. The calls of one real save are recorded on the desktop's own disk;
// on each disk their trace allows, the next start runs the game's record
// code, and must show the old pair or the new one, keep note.txt whole,
// complete or discard the journal, and save the next record. A cut after
// the save returned must change nothing that the save left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>

#include "CrashStates.h"
#include "FakeDesktop.h"
#include "FileTrace.h"
#include "game/Game.h"
#include "game/RuntimeText.h"
#include "records/RecordJournal.h"
#include "records/WithRecordFiles.h"

namespace {

using namespace powercut;
using quintavo::Label;
using quintavo::test::EndOfProgram;
using ModelFiles = records::WithRecordFiles<quintavo::test::FakeDesktop>;

const std::string Note(quintavo::ScoreFileName), NameFile(quintavo::NameFileName);
const std::string Journal(records::RecordFiles::JournalName), Lock(records::RecordFiles::LockName);
const std::string ModelFolder = "/model/records";

// The record the saves write: a name long enough to fill blocks, so that
// writes can be cut short inside it.
const std::string NewScore = "9";
const std::string NewName = [] {
    std::string name = "Anna";
    while (name.size() < 1100) name += " Maria";
    return name;
}();

struct Pair {
    std::string score, name;
    bool operator==(const Pair&) const = default;
};

std::string bytesOf(const Image& files, const std::string& name) {
    const auto found = files.find(name);
    return found == files.end() ? std::string() : found->second;
}

// note.txt and nnote.txt; a missing one as an empty one.
Image recordFiles(const Image& files) { return {{Note, bytesOf(files, Note)}, {NameFile, bytesOf(files, NameFile)}}; }

Pair pairIn(const Image& files) {
    return {quintavo::firstLine(bytesOf(files, Note)), quintavo::firstLine(bytesOf(files, NameFile))};
}

std::string clip(const std::string& text) { return text.size() > 24 ? text.substr(0, 24) + "..." : text; }

// One start of the game, as the next copy would make it, on the given file calls.
struct Start {
    ModelFiles platform;
    quintavo::Game game{platform};

    Start(std::unique_ptr<records::FileCalls> calls, const std::string& folder, const std::string& player)
        : platform(std::move(calls)) {
        platform.recordsDir = folder;
        platform.names.push_back(player);
        game.run.StartRun();
    }
    Pair shown() { return {platform.caption(Label::lblpunti), platform.caption(Label::lblnome)}; }
    // Only the name prompt and the greeting: the start had nothing to report.
    bool quiet() const { return platform.boxes.size() == 2; }
    std::string lastBox() const { return platform.boxes.back().text; }
    // Ends the run with `score`; true when the game says the record is saved.
    bool endWith(const std::string& score) {
        platform.setCaption(Label::lblScore, score);
        try {
            game.run.ExitRun();
        } catch (const EndOfProgram&) {
        }
        return lastBox() == quintavo::RecordMessage;
    }
};

// A folder of the test's own on the real disk.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // The clock too: a random device may repeat itself on some desktops.
        std::random_device random;
        path = std::filesystem::temp_directory_path() /
               ("quintavo-powercut-" + std::to_string(random()) + "-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

};

// The regular files of a folder on the real disk.
Image filesIn(const std::filesystem::path& folder) {
    Image found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        found[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return found;
}

struct Save {
    const char* what;
    Image setup;        // the records folder before the run
    bool fromStart;     // the trace takes in the run's start too, which makes the files
    const char* under;  // where the records folder is in the test's folder, which stands for a home
};

const Save Beaten{"a record beaten", {{Note, "5\r\n"}, {NameFile, "Luca\r\n"}}, false, ""};
const Save First{"the first record", {}, true, ""};
// The records folder and two folders on the way to it are made by the run's start.
const Save FirstOfAFamily{"the first record, in an empty home", {}, true, ".local/share/quintavo"};

struct Recorded {
    Trace trace;
    bool saved = false;  // the game said the record is saved
    Image onDisk;        // the folder after the save
};

// One run that ends with the new record, its save recorded on the real disk.
Recorded recordSave(const Save& save, std::function<records::Error(std::string_view)> fault = {}) {
    TempFolder home;
    const std::filesystem::path folder = *save.under ? (home.path / save.under).make_preferred() : home.path;
    for (const auto& [name, bytes] : save.setup) std::ofstream(folder / name, std::ios::binary) << bytes;
    Recorded out;
    auto calls = std::make_unique<RecordingFileCalls>(records::systemFileCalls());
    RecordingFileCalls& recorder = *calls;
    if (save.fromStart) recorder.record(out.trace);
    {
        Start run(std::move(calls), folder.string(), NewName);
        if (!run.quiet()) ADD_FAILURE() << "the run's start said: " << run.lastBox();
        if (!save.fromStart) recorder.record(out.trace);
        run.platform.files.faultPoint = std::move(fault);
        out.saved = run.endWith(NewScore);
    }
    out.onDisk = filesIn(folder);
    return out;
}

// What the checks know of the save, from outside the record code.
struct Expected {
    Image old, made;      // the record files before the save and those it writes
    std::string journal;  // the save's journal, whole
    bool toldMade;        // a cut after the trace's last call shows the new pair, else the old
};

Expected expectationsOf(const Save& save, const Recorded& recorded) {
    Expected e;
    e.old = recordFiles(save.setup);
    e.made = {{Note, NewScore + "\r\n"}, {NameFile, NewName + "\r\n"}};
    e.journal = records::journalBytes({{Note, e.made[Note]}, {NameFile, e.made[NameFile]}});
    // As the save left the disk: saved, or a journal left to finish the job.
    e.toldMade = recorded.saved || bytesOf(finalImage(recorded.trace), Journal) == e.journal;
    return e;
}

enum class Check { Pair, EmptyScore, Whole, JournalRead, NextSave, Told };

const char* nameOf(Check check) {
    switch (check) {
        case Check::Pair: return "the next start shows the old pair or the new one";
        case Check::EmptyScore: return "note.txt is never empty once it held a record";
        case Check::Whole: return "each record file on the disk is its old bytes or its new, whole";
        case Check::JournalRead: return "a journal is completed or discarded, never misread";
        case Check::NextSave: return "the next save works";
        case Check::Told: return "a power cut after the save changes nothing it left";
    }
    return "?";
}

struct Findings {
    std::map<Check, std::size_t> count;
    std::vector<std::string> examples;
    std::size_t oldShown = 0, madeShown = 0;  // disks whose next start showed each pair

    void add(Check check, const CrashState& state, const std::string& detail) {
        if (count[check]++ < 3) examples.push_back(std::string(nameOf(check)) + ": " + detail + "\n    " + state.how);
    }
    bool empty() const { return count.empty(); }
    std::size_t of(Check check) const { return count.count(check) ? count.at(check) : 0; }
    std::string text() const {
        std::string t;
        for (const std::string& e : examples) t += e + "\n";
        return t;
    }
};

bool isLeftover(const std::string& name) {
    const std::string_view suffix = records::RecordFiles::NewSuffix;
    return name == Journal || (name.size() > suffix.size() && name.ends_with(suffix));
}

void checkState(const CrashState& state, const Expected& e, Findings& found) {
    const Image& raw = state.image;
    const bool held = !bytesOf(e.old, Note).empty();
    if (held && bytesOf(raw, Note).empty()) found.add(Check::EmptyScore, state, "note.txt is empty or missing on the disk");
    // A pair half replaced is the journal's to complete; a file half written is nobody's.
    for (const std::string& name : {Note, NameFile})
        if (bytesOf(raw, name) != bytesOf(e.old, name) && bytesOf(raw, name) != bytesOf(e.made, name))
            found.add(Check::Whole, state, name + " holds " + std::to_string(bytesOf(raw, name).size()) + " other bytes");

    ModelDisk disk(raw);
    Start next(std::make_unique<ModelFileCalls>(disk), ModelFolder, "Marco");
    const Pair shown = next.shown();
    const Image after = disk.image();
    const bool isOld = shown == pairIn(e.old) && recordFiles(after) == e.old;
    const bool isMade = shown == pairIn(e.made) && recordFiles(after) == e.made;
    found.oldShown += isOld;
    found.madeShown += isMade;
    if (!next.quiet())
        found.add(Check::Pair, state, "the start said: " + next.lastBox());
    else if (!isOld && !isMade)
        found.add(Check::Pair, state, "it shows " + clip(shown.score) + " / " + clip(shown.name));
    if (held && bytesOf(after, Note).empty()) found.add(Check::EmptyScore, state, "note.txt is empty after the start");

    for (const auto& entry : after)
        if (isLeftover(entry.first)) found.add(Check::JournalRead, state, entry.first + " is left after the start");
    if (const auto journal = raw.find(Journal); journal != raw.end()) {
        if (journal->second == e.journal && !isMade) found.add(Check::JournalRead, state, "a whole journal was not completed");
        if (journal->second != e.journal && recordFiles(after) != recordFiles(raw))
            found.add(Check::JournalRead, state, "a journal that is not whole changed the record files");
    }
    if (state.afterLastCall && !(e.toldMade ? isMade : isOld))
        found.add(Check::Told, state, std::string("it shows ") + (isOld ? "the old pair" : isMade ? "the new pair" : "a mix"));

    if (!next.endWith("12")) {
        found.add(Check::NextSave, state, "the save said: " + next.lastBox());
        return;
    }
    Start third(std::make_unique<ModelFileCalls>(disk), ModelFolder, "Zoe");
    Image left = disk.image();
    for (auto& entry : left) entry.second.clear();
    if (third.shown() != Pair{"12", "Marco"} || !third.quiet() || left != Image{{NameFile, ""}, {Note, ""}, {Lock, ""}})
        found.add(Check::NextSave, state, "after it the start shows " + clip(third.shown().score) + " / " +
                                              clip(third.shown().name) + " among " + std::to_string(left.size()) + " files");
}

struct PowerCuts {
    CrashStates states;
    Findings findings;
    double milliseconds = 0;
};

PowerCuts powerCuts(const Trace& trace, const Profile& profile, const Expected& e) {
    const auto began = std::chrono::steady_clock::now();
    PowerCuts cuts;
    cuts.states = enumerateCrashStates(trace, profile);
    for (const CrashState& state : cuts.states.states) checkState(state, e, cuts.findings);
    cuts.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    return cuts;
}

bool sameCalls(const Trace& a, const Trace& b) {
    return std::equal(a.ops.begin(), a.ops.end(), b.ops.begin(), b.ops.end(),
                      [](const Op& x, const Op& y) { return describe(x) == describe(y); });
}

// The other desktop's rules, on the same calls: the record code makes them
// alike on both.
Profile otherProfile() {
    return std::string(nativeProfile().name) == posixProfile().name ? win32Profile() : posixProfile();
}

// Each check on a disk made to break it, beside the two disks that pass them all.
TEST(PowerCutTest, EachCheckFailsOnTheDiskItIsThereFor) {
    Recorded saved;
    saved.saved = true;
    const Expected e = expectationsOf(Beaten, saved);
    const Image old{{Note, "5\r\n"}, {NameFile, "Luca\r\n"}, {Lock, ""}};
    const Image made{{Note, "9\r\n"}, {NameFile, NewName + "\r\n"}, {Lock, ""}};
    const auto with = [](Image files, const std::string& name, const std::string& bytes) {
        files[name] = bytes;
        return files;
    };
    const struct {
        const char* what;
        Image disk;
        bool afterLastCall;
        std::optional<Check> caught;  // none: every check holds
    } table[] = {
        {"the old pair", old, false, std::nullopt},
        {"the new pair, after the save", made, true, std::nullopt},
        {"the new pair with the save's journal", with(made, Journal, e.journal), true, std::nullopt},
        {"the old pair with the save's journal", with(old, Journal, e.journal), true, std::nullopt},
        {"an empty note.txt", with(old, Note, ""), false, Check::EmptyScore},
        {"a name cut short", with(made, NameFile, NewName.substr(0, 512)), false, Check::Whole},
        {"a new score beside the old name, and no journal", with(old, Note, "9\r\n"), false, Check::Pair},
        {"another save's journal", with(old, Journal, records::journalBytes({{Note, "7\r\n"}, {NameFile, "Zoe\r\n"}})),
         false, Check::JournalRead},
        {"a record the next run cannot beat", with(old, Note, "99\r\n"), false, Check::NextSave},
        {"the old pair after a save that said it saved", old, true, Check::Told},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        Findings found;
        checkState({row.disk, {}, 0, row.afterLastCall, row.what}, e, found);
        if (row.caught) {
            EXPECT_GT(found.of(*row.caught), 0u) << found.text();
        } else {
            EXPECT_TRUE(found.empty()) << found.text();
        }
    }
}

std::size_t foldersMade(const Trace& trace) {
    return static_cast<std::size_t>(
        std::count_if(trace.ops.begin(), trace.ops.end(), [](const Op& op) { return op.kind == Op::MakeFolder; }));
}

// The first record of a new family too: its start makes the records folder
// and the folders on the way to it, which a cut may lose with all they hold
// until each is flushed in the one it was made in; once the save has said
// so, the record is on the disk, and the next start shows it.
TEST(PowerCutTest, EveryDiskAPowerCutLeavesShowsTheOldPairOrTheNew) {
    for (const Save& save : {Beaten, First, FirstOfAFamily}) {
        SCOPED_TRACE(save.what);
        const Recorded recorded = recordSave(save);
        ASSERT_TRUE(recorded.saved);
        EXPECT_EQ(finalImage(recorded.trace), recorded.onDisk) << "the trace replays to the folder the save left";
        EXPECT_EQ(foldersMade(recorded.trace), *save.under ? 3u : 0u);
        const Expected e = expectationsOf(save, recorded);
        for (const Profile& profile : {nativeProfile(), otherProfile()}) {
            SCOPED_TRACE(profile.name);
            const PowerCuts cuts = powerCuts(recorded.trace, profile, e);
            EXPECT_TRUE(cuts.findings.empty()) << cuts.findings.text();
            EXPECT_GT(cuts.findings.oldShown, 0u) << "some cut comes before the save";
            EXPECT_GT(cuts.findings.madeShown, 0u) << "some cut comes after it";
            std::size_t noFolder = 0, toldAfter = 0;
            for (const CrashState& state : cuts.states.states) {
                noFolder += state.folders.size() < foldersMade(recorded.trace);
                toldAfter += state.afterLastCall;
            }
            if (*save.under) {
                EXPECT_GT(noFolder, 0u) << "some cut loses the folders made";
            }
            std::printf("%s, %s rules: %zu calls, %zu crash states (%zu distinct disks, %zu of them without the records "
                        "folder, %zu after the save returned), checked in %.1f ms; the next start shows the old pair on "
                        "%zu, the new on %zu\n",
                        save.what, profile.name, recorded.trace.ops.size(), cuts.states.enumerated,
                        cuts.states.states.size(), noFolder, toldAfter, cuts.milliseconds, cuts.findings.oldShown,
                        cuts.findings.madeShown);
        }
    }
}

TEST(PowerCutTest, AStepOfTheSaveFailsAndThenThePowerGoes) {
    std::vector<std::string> points;
    recordSave(Beaten, [&](std::string_view at) {
        points.emplace_back(at);
        return 0;
    });
    ASSERT_GT(points.size(), 15u);
    std::size_t failed = 0, disks = 0;
    double milliseconds = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE("the step that fails: " + points[i] + " (step " + std::to_string(i) + ")");
        std::size_t step = 0;
        const Recorded recorded = recordSave(Beaten, [&](std::string_view) { return step++ == i ? EIO : 0; });
        failed += !recorded.saved;
        EXPECT_EQ(finalImage(recorded.trace), recorded.onDisk);
        const Expected e = expectationsOf(Beaten, recorded);
        for (const Profile& profile : {nativeProfile(), otherProfile()}) {
            SCOPED_TRACE(profile.name);
            const PowerCuts cuts = powerCuts(recorded.trace, profile, e);
            EXPECT_TRUE(cuts.findings.empty()) << cuts.findings.text();
            disks += cuts.states.states.size();
            milliseconds += cuts.milliseconds;
        }
    }
    EXPECT_GT(failed, points.size() / 2) << "the failures made saves fail";
    std::printf("%zu steps of a save made to fail one at a time, %zu of them failing the save: "
                "%zu distinct disks under both rules, checked in %.1f ms\n",
                points.size(), failed, disks, milliseconds);
}

TEST(PowerCutTest, APowerCutWhileTheNextStartCompletesTheSave) {
    const Recorded recorded = recordSave(Beaten);
    ASSERT_TRUE(recorded.saved);
    const Expected e = expectationsOf(Beaten, recorded);
    for (const Profile& profile : {nativeProfile(), otherProfile()}) {
        SCOPED_TRACE(profile.name);
        const CrashStates states = enumerateCrashStates(recorded.trace, profile);
        std::size_t starts = 0, disks = 0;
        double milliseconds = 0;
        for (const CrashState& state : states.states) {
            bool work = false;
            for (const auto& entry : state.image) work = work || isLeftover(entry.first);
            if (!work) continue;
            ++starts;
            SCOPED_TRACE(state.how);
            ModelDisk disk(state.image);
            Trace start;
            auto calls = std::make_unique<RecordingFileCalls>(std::make_unique<ModelFileCalls>(disk));
            calls->record(start);
            { Start next(std::move(calls), ModelFolder, "Marco"); }
            Expected after = e;
            after.toldMade = bytesOf(state.image, Journal) == e.journal || recordFiles(state.image) == e.made;
            const PowerCuts cuts = powerCuts(start, profile, after);
            EXPECT_TRUE(cuts.findings.empty()) << cuts.findings.text();
            disks += cuts.states.states.size();
            milliseconds += cuts.milliseconds;
        }
        EXPECT_GT(starts, 0u) << "some disk leaves the next start a journal or a file half written";
        std::printf("%s rules: %zu disks leave the next start work to do; a power cut during it leaves %zu "
                    "distinct disks, checked in %.1f ms\n",
                    profile.name, starts, disks, milliseconds);
    }
}

// Orders of calls known to be unsafe, put into a recorded save on purpose:
// each must break a check on some disk, or the enumeration proves nothing.
// Beside them, changes that are known to be harmless must break none.
TEST(PowerCutTest, TheEnumerationCatchesEachUnsafeOrder) {
    const auto flushAfterRename = [](const char* file) {
        return [=](Trace& t) { moveAfter(t, findOp(t, Op::Sync, file), findOp(t, Op::Rename, file)); };
    };
    const auto noFlushOf = [](const char* file) { return [=](Trace& t) { dropOp(t, findOp(t, Op::Sync, file)); }; };
    const auto noFolderFlush = [](int nth) { return [=](Trace& t) { dropOp(t, findOp(t, Op::SyncFolder, {}, nth)); }; };
    const auto noLastFolderFlush = [](Trace& t) {
        std::size_t last = t.ops.size();
        for (std::size_t i = 0; i < t.ops.size(); ++i)
            if (t.ops[i].kind == Op::SyncFolder) last = i;
        dropOp(t, last);
    };
    const auto noFlushOfFoldersMade = [](std::size_t keep) {
        // The flushes of the folders made and the ones they were made in, all but the first `keep`.
        return [=](Trace& t) {
            std::size_t seen = 0;
            for (std::size_t at = 0; at < t.ops.size();)
                if (t.ops[at].kind == Op::SyncFolder && !t.ops[at].name.empty() && seen++ >= keep)
                    dropOp(t, at);
                else
                    ++at;
        };
    };
    const auto noFolderFlushAtAll = [](Trace& t) {
        for (std::size_t at; (at = findOp(t, Op::SyncFolder)) < t.ops.size();) dropOp(t, at);
    };
    Profile noWriteThrough = win32Profile();
    noWriteThrough.name = "Win32 without write-through";
    noWriteThrough.renameDurable = false;
    Profile noOrderedLog = win32Profile();
    noOrderedLog.name = "Win32 without NTFS's ordered log";
    noOrderedLog.renameKeepsFolders = false;

    const struct {
        const char* order;
        Profile profile;
        std::function<void(Trace&)> change;  // none: the profile alone is the risk
        std::optional<Check> caught;         // none: a legal order
        const char* failing = nullptr;       // a step of the save that fails
        const Save* save = &Beaten;
    } table[] = {
        {"note.txt.new renamed before it is flushed", posixProfile(), flushAfterRename("note.txt.new"), Check::EmptyScore},
        {"nnote.txt.new never flushed", posixProfile(), noFlushOf("nnote.txt.new"), Check::Pair},
        {"the journal never flushed", posixProfile(), noFlushOf("record.journal.new"), Check::Pair},
        {"the renames not kept apart from the journal by a folder flush", posixProfile(), noFolderFlush(0), Check::Pair},
        {"the journal removed before the folder flush that covers the renames", posixProfile(),
         [](Trace& t) { moveAfter(t, findOp(t, Op::Remove, "record.journal"), findOp(t, Op::Rename, "nnote.txt.new")); },
         Check::Pair},
        {"a failed save's journal taken back without a folder flush", posixProfile(), noLastFolderFlush, Check::Told,
         "write nnote.txt.new"},
        {"legal: the journal flushed after its rename, before the folder flush", posixProfile(),
         flushAfterRename("record.journal.new"), std::nullopt},
        {"legal: no folder flush after the journal is removed", posixProfile(), noLastFolderFlush, std::nullopt},
        {"Win32: note.txt.new moved before FlushFileBuffers", win32Profile(), flushAfterRename("note.txt.new"),
         Check::EmptyScore},
        {"Win32: MoveFileExW without MOVEFILE_WRITE_THROUGH", noWriteThrough, nullptr, Check::Pair},
        {"Win32, legal: no folder flush at all", win32Profile(), noFolderFlushAtAll, std::nullopt},
        {"the first record of a family, no folder made flushed", posixProfile(), noFlushOfFoldersMade(0), Check::Told,
         nullptr, &FirstOfAFamily},
        {"the first record of a family, the home not flushed", posixProfile(), noFlushOfFoldersMade(3), Check::Told,
         nullptr, &FirstOfAFamily},
        {"Win32, legal: the first record of a family with no folder flush at all", win32Profile(), noFolderFlushAtAll,
         std::nullopt, nullptr, &FirstOfAFamily},
        {"Win32: the first record of a family with no folder flush at all", noOrderedLog, noFolderFlushAtAll, Check::Told,
         nullptr, &FirstOfAFamily},
    };
    const Recorded plain = recordSave(Beaten), first = recordSave(FirstOfAFamily);
    ASSERT_TRUE(plain.saved);
    ASSERT_TRUE(first.saved);
    for (const auto& row : table) {
        SCOPED_TRACE(row.order);
        Recorded recorded = row.failing ? recordSave(*row.save,
                                                     [&](std::string_view at) { return at == row.failing ? ENOSPC : 0; })
                            : row.save == &Beaten ? plain
                                                  : first;
        ASSERT_EQ(recorded.saved, !row.failing);
        const Expected e = expectationsOf(*row.save, recorded);
        Trace changed = recorded.trace;
        if (row.change) {
            row.change(changed);
            ASSERT_FALSE(sameCalls(changed, recorded.trace)) << "the order was not changed";
        }
        const PowerCuts cuts = powerCuts(changed, row.profile, e);
        std::string broken;
        for (const auto& [check, n] : cuts.findings.count)
            broken += std::string(broken.empty() ? "" : "; ") + nameOf(check) + " (" + std::to_string(n) + ")";
        if (row.caught) {
            EXPECT_GT(cuts.findings.of(*row.caught), 0u) << "missed; it broke: " << broken;
        } else {
            EXPECT_TRUE(cuts.findings.empty()) << cuts.findings.text();
        }
        std::printf("%s (%s rules): %zu distinct disks; %s\n", row.order, row.profile.name, cuts.states.states.size(),
                    broken.empty() ? "no check broken" : ("broken: " + broken).c_str());
    }
}

}  // namespace
