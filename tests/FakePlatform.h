#pragma once
// A platform for tests: the fake desktop (FakeDesktop.h), with the record
// files' own rules (records::RecordFiles, through records::WithRecordFiles)
// on a disk in memory (FakeDisk.h), and a count of how the game used them.
#include <string>

#include "FakeDesktop.h"
#include "FakeDisk.h"
#include "records/WithRecordFiles.h"

namespace quintavo::test {

// The disk is a base of its own, made before the record files kept on it.
struct FakeDiskOwner {
    FakeDisk disk;
};

class FakePlatform : public FakeDiskOwner, public records::WithRecordFiles<FakeDesktop> {
public:
    FakePlatform();
    // A copy takes the other's desktop, disk and counts, never its lock.
    FakePlatform(const FakePlatform& other);
    FakePlatform& operator=(const FakePlatform& other);

    std::string fileBytes(const std::string& path) const { return disk.files.at(path).bytes; }
    bool locked() const { return locked_; }
    int locks = 0;         // how often the lock was taken
    int unlockedUses = 0;  // record files used without the lock: always a fault

    FileStatus lockRecords(const std::string& dir) override;
    void unlockRecords() override;
    FileStatus createRecordFile(std::string_view name) override;
    FileStatus readRecordFile(std::string_view name, std::int64_t limit, std::string& bytes) override;
    FileStatus replaceRecordFiles(const std::vector<RecordFileBytes>& list) override;

private:
    using Records = records::WithRecordFiles<FakeDesktop>;
    void used() {
        if (!locked_) ++unlockedUses;
    }
    bool locked_ = false;
};

}  // namespace quintavo::test
