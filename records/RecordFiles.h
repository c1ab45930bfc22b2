#pragma once
// The record files, kept whole on any disk. Every file is named inside the
// records folder and only regular files are used, so a pipe, device or
// link in a file's place is refused, not waited on or written through.
//
// The records folder, and each folder made on the way to it, is flushed in
// the folder it was made in when it is made, before anything is saved in it.
//
// A replacement writes a journal holding every new file first, then each new
// file beside its old one, checking every write, sync and close, and only
// then renames them into place. A journal left by a killed save is completed
// the next time the lock is taken. A lock file keeps two copies of the game
// from saving at once. The file calls themselves are the desktop's
// (FileCalls); these are the rules.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/Platform.h"
#include "records/FileCalls.h"

namespace records {

class RecordFiles {
public:
    static constexpr std::string_view LockName = "record.lock";
    static constexpr std::string_view JournalName = "record.journal";
    static constexpr std::string_view NewSuffix = ".new";  // a file being written, before its rename

    // On the desktop's own disk.
    RecordFiles();
    explicit RecordFiles(std::unique_ptr<FileCalls> calls);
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
    // program there, or make a step fail): "fsync folder PATH" for each
    // folder made and the one it was made in, "lock-wait", "locked", "write",
    // "fsync", "close", "journal-written", "replaced note.txt", ...,
    // "journal-removed". A non-zero result is taken as that step's error.
    std::function<Error(std::string_view point)> faultPoint;

private:
    Error step(std::string_view point) const { return faultPoint ? faultPoint(point) : 0; }
    Error writeNew(const std::string& name, std::string_view bytes);  // name + NewSuffix, synced
    Error renameNew(const std::string& name);
    Error syncFolder();
    Error syncMadeFolders(const std::vector<MadeFolder>& made);
    Error install(const std::vector<quintavo::RecordFileBytes>& files, bool& renamed);
    Error rollForward();
    void removeLeftovers();
    void removeNew(const std::vector<quintavo::RecordFileBytes>& files);
    void takeBackJournal();  // of a save that will not be completed, for good

    std::unique_ptr<FileCalls> calls_;
    bool locked_ = false;
};

// The file calls of the desktop the program was built for.
std::unique_ptr<FileCalls> systemFileCalls();

}  // namespace records
