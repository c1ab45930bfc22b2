#pragma once
// The file calls that the record files make, each desktop's own behind one
// implementation: POSIX (PosixFileCalls) or Win32 (Win32FileCalls); a test
// may bring a disk of its own. Every name is a plain name inside the records
// folder that openFolder opened. Nothing is reached through a link, and
// nothing that is no regular file is opened, waited on or written.
//
// Every call gives 0 or why it failed: an errno value, or one of the
// causes below that have none of their own.
//
// The folders made on the way to the records folder are the only names
// outside it: openFolder says which it made, and syncFolderAt flushes them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace records {

using Error = int;

inline constexpr Error NotARegularFile = -1;  // a pipe, socket or device in a record file's place
inline constexpr Error LockBusy = -2;         // another copy of the game keeps the lock
inline constexpr Error WriteProtected = -3;   // a record file whose write permissions were taken away
inline constexpr Error IsLink = -4;           // a link, or a junction, in a record file's place
inline constexpr Error FolderNotMade = -5;    // no records folder, and none can be made
inline constexpr Error InUse = -6;            // another program keeps a record file open (Windows)
// A system error that has no errno value: SystemError plus the system's own
// number for it (a Windows error code), which is what the player is shown.
inline constexpr Error SystemError = 1 << 20;

// A folder that openFolder made, and the folder it was made in.
struct MadeFolder {
    std::string path, parent;
};

class FileCalls {
public:
    using File = std::intptr_t;  // an open file, as the implementation numbers it

    virtual ~FileCalls() = default;

    // Opens the records folder `dir`, made with its parents when missing;
    // `made` gets each folder this call made, outermost first. The folder
    // may be a link the user made; inside it no link is followed.
    virtual Error openFolder(const std::string& dir, std::vector<MadeFolder>& made) = 0;
    // Lets the folder and the lock go.
    virtual void closeFolder() = 0;
    // Opens the lock file `name`, made when missing; a disk that has become
    // read-only can still be locked.
    virtual Error openLock(const std::string& name) = 0;
    // Takes the lock without waiting: LockBusy while another copy holds it.
    virtual Error tryLock() = 0;

    // What stands at `name`: 0 for a regular file, ENOENT for nothing, else
    // why it is no regular file.
    virtual Error kindOf(const std::string& name) = 0;
    // WriteProtected for a regular file that someone made read-only.
    virtual Error protection(const std::string& name) = 0;
    // At most `limit` bytes from the start of the regular file `name`.
    virtual Error read(const std::string& name, std::int64_t limit, std::string& bytes) = 0;

    // A new empty regular file open for writing; EEXIST when anything
    // stands at the name, even a dangling link.
    virtual Error create(const std::string& name, File& file) = 0;
    virtual Error write(File file, std::string_view bytes) = 0;  // every byte, or why not
    virtual Error sync(File file) = 0;                           // what was written is on the disk
    virtual Error close(File file) = 0;                          // the file is closed even on failure
    // Puts `from` in the place of `to` in one step, whatever stands at `to`,
    // a link included, and never writes where a link points.
    virtual Error rename(const std::string& from, const std::string& to) = 0;
    virtual Error remove(const std::string& name) = 0;
    // The folder's own changes (files made, renamed, removed) are on the disk.
    virtual Error syncFolder() = 0;
    // The same for the folder at `path`, one that openFolder made or one it
    // made a folder in: the folders made in it are on the disk.
    virtual Error syncFolderAt(const std::string& path) = 0;
    // Every name in the folder.
    virtual std::vector<std::string> names() = 0;
};

}  // namespace records
