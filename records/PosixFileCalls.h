#pragma once
// The record files' calls on a POSIX disk: every file named inside the
// records folder's open descriptor, opened without following links and
// without blocking; fsync for the files and the folders; an flock on the
// lock file against a second copy of the game.
#include "records/FileCalls.h"

namespace records {

class PosixFileCalls : public FileCalls {
public:
    PosixFileCalls();
    ~PosixFileCalls() override;
    PosixFileCalls(const PosixFileCalls&) = delete;
    PosixFileCalls& operator=(const PosixFileCalls&) = delete;

    Error openFolder(const std::string& dir, std::vector<MadeFolder>& made) override;
    void closeFolder() override;
    Error openLock(const std::string& name) override;
    Error tryLock() override;
    Error kindOf(const std::string& name) override;
    Error protection(const std::string& name) override;
    Error read(const std::string& name, std::int64_t limit, std::string& bytes) override;
    Error create(const std::string& name, File& file) override;
    Error write(File file, std::string_view bytes) override;
    Error sync(File file) override;
    Error close(File file) override;
    Error rename(const std::string& from, const std::string& to) override;
    Error remove(const std::string& name) override;
    Error syncFolder() override;
    Error syncFolderAt(const std::string& path) override;
    std::vector<std::string> names() override;

private:
    int folder_ = -1;  // the records folder, open while in use
    int lock_ = -1;
};

}  // namespace records
