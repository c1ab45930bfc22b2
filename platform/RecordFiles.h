#pragma once
// The record files on a POSIX disk. Every file is named inside the records
// folder's open descriptor and opened without following links and without
// blocking, so a pipe, device or link in a file's place is refused, not
// waited on or written through.
//
// A replacement writes a journal holding every new file first, then each new
// file beside its old one, checking every write, fsync and close, and only
// then renames them into place. A journal left by a killed save is completed
// the next time the lock is taken. An flock on a lock file keeps two copies
// of the game from saving at once.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Platform.h"

class RecordFiles {
public:
    static constexpr std::string_view LockName = "record.lock";
    static constexpr std::string_view JournalName = "record.journal";
    static constexpr std::string_view NewSuffix = ".new";  // a file being written, before its rename

    RecordFiles();
    ~RecordFiles();
    RecordFiles(const RecordFiles&) = delete;
    RecordFiles& operator=(const RecordFiles&) = delete;

    quintavo::FileStatus lock(const std::string& dir);
    void unlock();
    quintavo::FileStatus create(std::string_view name);
    quintavo::FileStatus read(std::string_view name, std::int64_t limit, std::string& bytes);
    quintavo::FileStatus replace(const std::vector<quintavo::RecordFileBytes>& files);

    // How long lock() waits for another copy of the game.
    std::chrono::milliseconds lockWait{3000};

    // Called at each named point of a save (for tests that kill or pause the
    // program there, or make a step fail): "lock-wait", "locked", "write",
    // "fsync", "close", "journal-written", "replaced note.txt", ...,
    // "journal-removed". A non-zero result is taken as that step's errno.
    std::function<int(std::string_view point)> faultPoint;

    // The journal's bytes for these files, and the files back from them
    // (false when the bytes are no whole journal).
    static std::string journalBytes(const std::vector<quintavo::RecordFileBytes>& files);
    static bool parseJournal(std::string_view bytes, std::vector<quintavo::RecordFileBytes>& files);

private:
    int step(std::string_view point) const { return faultPoint ? faultPoint(point) : 0; }
    int writeNew(const std::string& name, std::string_view bytes);  // name + NewSuffix, synced; an errno
    int renameNew(const std::string& name);
    int syncFolder();
    int install(const std::vector<quintavo::RecordFileBytes>& files, bool& renamed);
    int rollForward();
    void removeLeftovers();
    void removeNew(const std::vector<quintavo::RecordFileBytes>& files);

    int folder_ = -1;  // the records folder, open while locked
    int lock_ = -1;
};

// Why a record file or folder could not be used, in words a parent understands.
std::string recordReason(int error);
