#pragma once
// A disk in memory, by full path, and the file calls of records::FileCalls
// on it, so that the record files' own rules (records::RecordFiles) run in
// the game's tests on every build without a real disk. Each call takes
// effect at once and no file is write-protected; a test sets what stands at
// a path and which faults come.
#include <cerrno>
#include <map>
#include <set>
#include <string>

#include "records/FileCalls.h"

namespace quintavo::test {

// What stands at a path: a regular file with its bytes, or something that
// is no record file.
struct FakeFile {
    std::string bytes;
    bool directory = false;
    bool special = false;  // a pipe, socket or device
    bool link = false;     // a symbolic link
};

struct FakeDisk {
    // Everything that stands, by full path; a folder with nothing at its
    // path stands too. Something other than a folder at the records folder's
    // own path stands where the folder should be.
    std::map<std::string, FakeFile> files;
    std::set<std::string> unwritableDirs;  // nothing can be made, renamed or removed in them
    bool full = false;                     // every write fails
    bool lockBusy = false;                 // another copy of the game holds the records folder's lock
};

class FakeFileCalls : public records::FileCalls {
public:
    explicit FakeFileCalls(FakeDisk& disk) : disk_(disk) {}

    records::Error openFolder(const std::string& dir, std::vector<records::MadeFolder>& made) override;
    void closeFolder() override { folder_.clear(); }
    records::Error openLock(const std::string& name) override;
    records::Error tryLock() override { return disk_.lockBusy ? records::LockBusy : 0; }
    records::Error kindOf(const std::string& name) override;
    records::Error protection(const std::string&) override { return 0; }
    records::Error read(const std::string& name, std::int64_t limit, std::string& bytes) override;
    records::Error create(const std::string& name, File& file) override;
    records::Error write(File file, std::string_view bytes) override;
    records::Error sync(File file) override { return open_.count(file) ? 0 : EBADF; }
    records::Error close(File file) override { return open_.erase(file) ? 0 : EBADF; }
    records::Error rename(const std::string& from, const std::string& to) override;
    records::Error remove(const std::string& name) override;
    records::Error syncFolder() override { return 0; }
    records::Error syncFolderAt(const std::string&) override { return 0; }
    std::vector<std::string> names() override;

private:
    std::string path(const std::string& name) const { return folder_ + name; }
    bool writable() const;

    FakeDisk& disk_;
    std::string folder_;  // the open folder's path with its separator; empty when none is open
    File next_ = 3;
    std::map<File, std::string> open_;  // each open file by the path it was made at, where it is written
};

}  // namespace quintavo::test
