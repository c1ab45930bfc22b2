#pragma once
// The record files' calls on a Windows disk: the wide-character calls, every
// file opened as itself and never through a link or junction, and checked on
// its open handle to be a file on a disk; FlushFileBuffers for the files,
// MoveFileExW with write-through for the renames, LockFileEx on the lock file
// against a second copy of the game. Names and folders are UTF-8 inside the
// program (win32/WideText.h).
#include <chrono>
#include <string>
#include <string_view>

#include "records/FileCalls.h"

namespace records {

class Win32FileCalls : public FileCalls {
public:
    Win32FileCalls() = default;
    ~Win32FileCalls() override;
    Win32FileCalls(const Win32FileCalls&) = delete;
    Win32FileCalls& operator=(const Win32FileCalls&) = delete;

    Error openFolder(const std::string& dir, std::vector<MadeFolder>& made) override;
    // The same for a folder that is only read: nothing is made, ENOENT when missing.
    Error openExistingFolder(const std::string& dir);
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

    // How long a rename or a removal keeps trying while another program (a
    // virus scanner, an indexer, an editor reading the record) has the file
    // open: Windows refuses to replace or delete it meanwhile.
    std::chrono::milliseconds busyWait{2000};

private:
    using Handle = void*;  // a Windows HANDLE

    Error open(const std::string& dir, std::vector<MadeFolder>* made);  // made: none when nothing is to be made
    Error pathOf(const std::string& name, std::wstring& path) const;
    bool itself(Handle file, const std::wstring& path) const;
    Error kindOfOpen(Handle file, const std::wstring& path) const;
    Error openRegular(const std::wstring& path, unsigned long access, unsigned long share, unsigned long disposition,
                      unsigned long flags, Handle& file) const;
    Error removeLink(const std::wstring& path);

    Handle folder_ = nullptr;  // the records folder, open while in use
    Handle lock_ = nullptr;
    std::wstring folderPath_;   // as given, without a trailing separator
    std::wstring folderFinal_;  // where it really is, as Windows names it
};

}  // namespace records
