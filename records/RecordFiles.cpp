#include "records/RecordFiles.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include "records/RecordJournal.h"
#include "records/RecordReason.h"

using quintavo::FileStatus;
using quintavo::RecordFileBytes;

namespace records {

RecordFiles::RecordFiles() : RecordFiles(systemFileCalls()) {}

RecordFiles::RecordFiles(std::unique_ptr<FileCalls> calls) : calls_(std::move(calls)) {}

RecordFiles::~RecordFiles() { unlock(); }

FileStatus RecordFiles::lock(const std::string& dir) {
    unlock();
    std::vector<MadeFolder> made;
    if (const Error why = calls_->openFolder(dir, made); why != 0) return FileStatus::failure(recordReason(why));
    if (const Error why = syncMadeFolders(made); why != 0) {
        calls_->closeFolder();
        return FileStatus::failure(recordReason(why));
    }
    const std::string lockName(LockName);
    if (const Error why = calls_->openLock(lockName); why != 0) {
        calls_->closeFolder();
        return FileStatus::failure("il file " + lockName + ": " + recordReason(why));
    }
    const auto deadline = std::chrono::steady_clock::now() + lockWait;
    bool waited = false;
    while (const Error why = calls_->tryLock()) {
        if (why != LockBusy || std::chrono::steady_clock::now() >= deadline) {
            calls_->closeFolder();
            return FileStatus::failure(recordReason(why));
        }
        if (!waited) step("lock-wait");
        waited = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    locked_ = true;
    step("locked");
    if (const Error why = rollForward(); why != 0) {
        unlock();
        return FileStatus::failure(recordReason(why));
    }
    return {};
}

void RecordFiles::unlock() {
    if (locked_) calls_->closeFolder();  // closing releases the lock
    locked_ = false;
}

FileStatus RecordFiles::create(std::string_view name) {
    const std::string file(name);
    if (!locked_ || !plainName(file)) return FileStatus::failure(recordReason(EINVAL));
    // Whatever already stands there, even a dangling link, is left alone.
    FileCalls::File made = 0;
    const Error why = calls_->create(file, made);
    if (why == EEXIST) return {};
    if (why != 0) return FileStatus::failure(recordReason(why));
    if (const Error closed = calls_->close(made); closed != 0) return FileStatus::failure(recordReason(closed));
    return {};
}

FileStatus RecordFiles::read(std::string_view name, std::int64_t limit, std::string& bytes) {
    bytes.clear();
    const std::string file(name);
    if (!locked_ || !plainName(file)) return FileStatus::failure(recordReason(EINVAL));
    if (const Error why = calls_->read(file, limit, bytes); why != 0) {
        bytes.clear();
        return FileStatus::failure(recordReason(why));
    }
    return {};
}

FileStatus RecordFiles::replace(const std::vector<RecordFileBytes>& files) {
    if (!locked_) return FileStatus::failure(recordReason(EINVAL));
    for (const RecordFileBytes& f : files) {
        if (!plainName(f.name)) return FileStatus::failure(recordReason(EINVAL));
        // A record file that someone made read-only keeps its record: the
        // rename that replaces it would otherwise ignore the protection.
        if (const Error why = calls_->protection(f.name); why != 0) return FileStatus::failure(recordReason(why));
    }
    // First the journal, whole and synced under its own name: from then on a
    // killed save is completed by the next copy that takes the lock.
    const std::string journal(JournalName);
    Error why = writeNew(journal, journalBytes(files));
    if (why == 0) why = renameNew(journal);
    if (why == 0) why = syncFolder();
    if (why != 0) {
        takeBackJournal();  // perhaps renamed, and perhaps on the disk: no save to finish
        return FileStatus::failure(recordReason(why));
    }
    step("journal-written");
    bool renamed = false;
    why = install(files, renamed);
    if (why != 0) {
        // Nothing was replaced: the old files stand, and so must the word
        // "not saved"; the new files are of no use.
        if (!renamed) {
            removeNew(files);
            takeBackJournal();
        }
        return FileStatus::failure(recordReason(why));
    }
    // Every file is in place; an unremoved journal would only be applied again.
    calls_->remove(journal);
    step("journal-removed");
    syncFolder();
    return {};
}

Error RecordFiles::install(const std::vector<RecordFileBytes>& files, bool& renamed) {
    // Every new file is whole on the disk before the first rename, so a full
    // disk or an I/O error leaves all the old files.
    renamed = false;
    for (const RecordFileBytes& f : files) {
        if (const Error why = writeNew(f.name, f.bytes); why != 0) {
            removeNew(files);
            return why;
        }
    }
    for (const RecordFileBytes& f : files) {
        // A rename that fails now leaves the journal to finish the job.
        if (const Error why = renameNew(f.name); why != 0) return why;
        renamed = true;
        step("replaced " + f.name);
    }
    return syncFolder();
}

void RecordFiles::removeLeftovers() {
    // Files being written belong to the lock holder, which is now this copy:
    // any other is a leftover of a killed save.
    for (const std::string& name : calls_->names())
        if (name.size() > NewSuffix.size() && name.ends_with(NewSuffix)) calls_->remove(name);
}

Error RecordFiles::rollForward() {
    removeLeftovers();
    const std::string journal(JournalName);
    const Error kind = calls_->kindOf(journal);
    if (kind == ENOENT) return 0;
    // Not a journal this program wrote: take the name back, never what it points to.
    if (kind != 0) return calls_->remove(journal);
    std::string bytes;
    if (const Error why = calls_->read(journal, JournalLimit + 1, bytes); why != 0) return why;
    std::vector<RecordFileBytes> files;
    if (!parseJournal(bytes, files, {LockName, JournalName})) {
        // Torn or foreign: the old files were never touched, so they stand.
        calls_->remove(journal);
        return syncFolder();
    }
    bool renamed = false;
    // On failure the journal stays: the pair may be half replaced.
    if (const Error why = install(files, renamed); why != 0) return why;
    calls_->remove(journal);
    return syncFolder();
}

Error RecordFiles::writeNew(const std::string& name, std::string_view bytes) {
    const std::string temp = name + std::string(NewSuffix);
    // Only the lock holder writes here, so a leftover is from a killed save.
    calls_->remove(temp);
    FileCalls::File file = 0;
    if (const Error why = calls_->create(temp, file); why != 0) return why;
    Error why = 0;
    if (!bytes.empty() && (why = step("write " + temp)) == 0) why = calls_->write(file, bytes);
    if (why == 0 && (why = step("fsync " + temp)) == 0) why = calls_->sync(file);
    const Error closed = calls_->close(file);
    if (why == 0 && (why = step("close " + temp)) == 0) why = closed;
    if (why != 0) calls_->remove(temp);
    return why;
}

Error RecordFiles::renameNew(const std::string& name) {
    if (const Error why = step("rename " + name); why != 0) return why;
    return calls_->rename(name + std::string(NewSuffix), name);
}

Error RecordFiles::syncMadeFolders(const std::vector<MadeFolder>& made) {
    // A folder just made is lost to a power cut, with all it will hold, until
    // its name is on the disk: each new folder is flushed, then the one it
    // was made in, from the records folder out, each once.
    std::vector<std::string> flushed;
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
        for (const std::string& path : {folder->path, folder->parent}) {
            if (std::find(flushed.begin(), flushed.end(), path) != flushed.end()) continue;
            flushed.push_back(path);
            if (const Error why = step("fsync folder " + path); why != 0) return why;
            if (const Error why = calls_->syncFolderAt(path); why != 0) return why;
        }
    }
    return 0;
}

Error RecordFiles::syncFolder() {
    if (const Error why = step("fsync folder"); why != 0) return why;
    return calls_->syncFolder();
}

void RecordFiles::takeBackJournal() {
    // A removal lasts once the folder is flushed, and on Windows, where nothing
    // flushes a folder, perhaps never: a power cut could bring the journal
    // back, and the next start would complete a save reported as failed. So
    // the journal first takes a leftover's name, which the next lock removes:
    // a rename lasts from the same flush, and on Windows from its own return.
    const std::string journal(JournalName), temp = journal + std::string(NewSuffix);
    const bool moved = calls_->rename(journal, temp) == 0;
    const bool removed = !moved && calls_->remove(journal) == 0;
    calls_->remove(temp);
    if (moved || removed) syncFolder();
}

void RecordFiles::removeNew(const std::vector<RecordFileBytes>& files) {
    for (const RecordFileBytes& f : files) calls_->remove(f.name + std::string(NewSuffix));
}

}  // namespace records
