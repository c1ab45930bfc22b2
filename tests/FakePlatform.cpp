/*
 * Counts how the game takes the lock and uses the record files, then leaves the work to the base
 * class, which runs on this object's own disk in memory.
 */
#include "FakePlatform.h"

#include <chrono>
#include <memory>

namespace quintavo::test {

FakePlatform::FakePlatform() : Records(std::make_unique<FakeFileCalls>(disk)) {
    files.lockWait = std::chrono::milliseconds(0);  // no other copy of the game ever lets the lock go
}

FakePlatform::FakePlatform(const FakePlatform& other) : FakePlatform() { *this = other; }

FakePlatform& FakePlatform::operator=(const FakePlatform& other) {
    if (this == &other) return *this;
    // Comes before the disk is replaced, so the lock is let go on the disk it was taken on.
    unlockRecords();
    // Assigns the desktop part alone: the record files' calls refer to this object's disk and must
    // stay with it.
    FakeDesktop::operator=(other);
    disk = other.disk;
    locks = other.locks;
    unlockedUses = other.unlockedUses;
    return *this;
}

FileStatus FakePlatform::lockRecords(const std::string& dir) {
    FileStatus status = Records::lockRecords(dir);
    locked_ = status.ok;  // a failed lock has let go of any before it
    if (status.ok) ++locks;
    return status;
}

void FakePlatform::unlockRecords() {
    locked_ = false;
    Records::unlockRecords();
}

FileStatus FakePlatform::createRecordFile(std::string_view name) {
    // Counted before the call, so a use that then fails counts too.
    used();
    return Records::createRecordFile(name);
}

FileStatus FakePlatform::readRecordFile(std::string_view name, std::int64_t limit, std::string& bytes) {
    used();
    return Records::readRecordFile(name, limit, bytes);
}

FileStatus FakePlatform::replaceRecordFiles(const std::vector<RecordFileBytes>& list) {
    used();
    return Records::replaceRecordFiles(list);
}

}  // namespace quintavo::test
