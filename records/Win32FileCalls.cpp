#include "records/Win32FileCalls.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <thread>

#include "records/RecordJournal.h"
#include "win32/WideText.h"

namespace records {
namespace {

using win32::utf8FromWide;
using win32::wideFromUtf8;
using Clock = std::chrono::steady_clock;

// Readers let a writer of the same file in, and let it be renamed or removed
// meanwhile, as a POSIX file would.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Errors that mingw-w64's winerror.h does not name.
constexpr DWORD DiskQuotaExceeded = 1295;  // ERROR_DISK_QUOTA_EXCEEDED
constexpr DWORD StoppedOnSymlink = 681;    // ERROR_STOPPED_ON_SYMLINK
constexpr DWORD NoSuchDevice = 433;        // ERROR_NO_SUCH_DEVICE

HANDLE handleOf(FileCalls::File file) { return reinterpret_cast<HANDLE>(file); }

// The Windows errors onto the errno values that the reasons are written for,
// so that the player reads the same words as on Linux.
Error fromWindows(DWORD code) {
    switch (code) {
        case ERROR_SUCCESS: return 0;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_BAD_PATHNAME: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_NETWORK_ACCESS_DENIED:
        case ERROR_CANNOT_MAKE:
        case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
        case ERROR_SHARING_VIOLATION: return InUse;
        case ERROR_LOCK_VIOLATION: return LockBusy;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case DiskQuotaExceeded: return ENOSPC;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_DIRECTORY: return ENOTDIR;  // a file where a folder of the path should be
        case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        case ERROR_FILE_TOO_LARGE: return EFBIG;
        case ERROR_CANT_RESOLVE_FILENAME:
        case StoppedOnSymlink: return IsLink;
        case ERROR_CRC:
        case ERROR_SEEK:
        case ERROR_SECTOR_NOT_FOUND:
        case ERROR_WRITE_FAULT:
        case ERROR_READ_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_NOT_READY:
        case ERROR_IO_DEVICE:
        case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_UNRECOGNIZED_MEDIA:
        case ERROR_NETNAME_DELETED:
        case ERROR_UNEXP_NET_ERR: return EIO;
        default: return SystemError + static_cast<Error>(code);
    }
}

Error lastError() { return fromWindows(GetLastError()); }

// Why a file's entry would not open. A device that does not answer, as Wine
// finds a link of its host to a terminal that the program lacks, is no
// regular file either.
Error openFailed() {
    const DWORD why = GetLastError();
    return why == NoSuchDevice ? NotARegularFile : fromWindows(why);
}

Error kindOfAttributes(DWORD attributes) {
    // A symbolic link, a junction or any other reparse point is reached
    // through, not read as a file.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return IsLink;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return NotARegularFile;
    return 0;
}

// What the folder's entry for a path says, without opening anything: a
// device or pipe is not even touched.
Error kindOfEntry(const std::wstring& path, DWORD& attributes) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        // A name the folder holds that leads nowhere: Wine's answer for a
        // dangling link of its host.
        if (GetLastError() == ERROR_NO_MORE_FILES) return IsLink;
        return lastError();
    }
    FindClose(search);
    attributes = found.dwFileAttributes;
    return kindOfAttributes(attributes);
}

// What was opened: the name may have changed since its entry was read.
Error kindOfHandle(HANDLE file) {
    if (GetFileType(file) != FILE_TYPE_DISK) return NotARegularFile;
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!GetFileInformationByHandleEx(file, FileAttributeTagInfo, &info, sizeof info)) return lastError();
    return kindOfAttributes(info.FileAttributes);
}

// Where an open file or folder really is; empty when Windows cannot say.
std::wstring finalPath(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    for (int tries = 0; tries < 3; ++tries) {
        const DWORD length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length + 1);
    }
    return {};
}

}  // namespace

// The file open as `file` is the one named `path` inside the folder, not one
// reached through a link. Wine shows a link of its host as the file it
// points to, and deletes or renames that file through it: only the path of
// the open file tells.
bool Win32FileCalls::itself(HANDLE file, const std::wstring& path) const {
    if (folderFinal_.empty()) return true;
    const std::wstring found = finalPath(file);
    if (found.empty()) return true;  // a disk that cannot say: its attributes had to tell
    const std::wstring named = folderFinal_ + path.substr(folderPath_.size());
    return CompareStringOrdinal(found.c_str(), static_cast<int>(found.size()), named.c_str(), static_cast<int>(named.size()),
                                TRUE) == CSTR_EQUAL;
}

// What was opened: a regular file, and the one of that name.
Error Win32FileCalls::kindOfOpen(HANDLE file, const std::wstring& path) const {
    if (const Error kind = kindOfHandle(file); kind != 0) return kind;
    return itself(file, path) ? 0 : IsLink;
}

// Opens the regular file at `path` as itself, never through a link; 0 or why not.
Error Win32FileCalls::openRegular(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
                                  HANDLE& file) const {
    DWORD attributes = 0;
    const Error entry = kindOfEntry(path, attributes);
    if (entry != 0 && !(entry == ENOENT && disposition != OPEN_EXISTING)) return entry;
    const HANDLE opened = CreateFileW(path.c_str(), access, share, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | flags, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return openFailed();
    if (const Error kind = kindOfOpen(opened, path); kind != 0) {
        CloseHandle(opened);
        return kind;
    }
    file = opened;
    return 0;
}

namespace {

bool readOnlyVolume(HANDLE folder) {
    DWORD flags = 0;
    return folder && GetVolumeInformationByHandleW(folder, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
           (flags & FILE_READ_ONLY_VOLUME);
}

// A file standing where one of the folders of `path` should be.
bool fileInThePath(const std::wstring& path) {
    for (std::size_t sep = path.find(L'\\'); ; sep = path.find(L'\\', sep + 1)) {
        const std::wstring part = path.substr(0, sep);
        const DWORD attributes = GetFileAttributesW(part.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
        if (sep == std::wstring::npos) return false;
    }
}

constexpr Error Again = std::numeric_limits<Error>::min();

// Keeps trying `attempt` while another program holds the file, for `wait` at
// most; `attempt(last)` gives 0, the error to end with, or Again.
template <typename Attempt>
Error whileBusy(std::chrono::milliseconds wait, Attempt attempt) {
    const auto deadline = Clock::now() + wait;
    for (auto pause = std::chrono::milliseconds(1);; pause = std::min(pause * 2, std::chrono::milliseconds(50))) {
        const bool last = Clock::now() >= deadline;
        const Error why = attempt(last);
        if (why != Again) return why;
        if (last) return InUse;
        std::this_thread::sleep_for(pause);
    }
}

}  // namespace

Win32FileCalls::~Win32FileCalls() { closeFolder(); }

Error Win32FileCalls::openFolder(const std::string& dir, std::vector<MadeFolder>& made) { return open(dir, &made); }

Error Win32FileCalls::openExistingFolder(const std::string& dir) { return open(dir, nullptr); }

Error Win32FileCalls::open(const std::string& dir, std::vector<MadeFolder>* made) {
    closeFolder();
    const bool make = made != nullptr;
    if (made) made->clear();
    std::wstring path;
    if (!wideFromUtf8(dir, path)) return EINVAL;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    // "C:\" keeps its separator; any other folder is named without one.
    while (path.size() > 1 && path.back() == L'\\' && path[path.size() - 2] != L':') path.pop_back();
    if (path.empty()) return make ? FolderNotMade : ENOENT;
    Error madeLast = 0;
    if (make) {
        // Each part of the path in turn, the folder last; a part that is a
        // drive or a share, or that stands, refuses quietly.
        for (std::size_t sep = path.find(L'\\', 1);; sep = path.find(L'\\', sep + 1)) {
            const std::wstring part = path.substr(0, sep);
            madeLast = CreateDirectoryW(part.c_str(), nullptr) ? 0 : lastError();
            if (madeLast == 0) {
                const std::size_t last = part.find_last_of(L'\\');
                std::wstring parent = last == std::wstring::npos ? L"." : part.substr(0, last);
                // A drive's root, not its current folder; the current drive's root.
                if (parent.empty() || parent.back() == L':') parent += L'\\';
                made->push_back({utf8FromWide(part), utf8FromWide(parent)});
            }
            if (sep == std::wstring::npos) break;
        }
    }
    // The folder itself may be a link or junction the user made, so it is
    // followed. Not shared for deletion: while the folder is in use it can
    // be neither renamed nor removed, so every name stays inside it.
    const HANDLE folder = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        const Error why = lastError();
        if (why != ENOENT) return why;
        if (fileInThePath(path)) return ENOTDIR;
        if (!make) return ENOENT;
        return madeLast != 0 && madeLast != EEXIST ? madeLast : FolderNotMade;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(folder, &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(folder);
        return ENOTDIR;
    }
    folder_ = folder;
    folderPath_ = path.back() == L'\\' ? path.substr(0, path.size() - 1) : path;
    folderFinal_ = finalPath(folder);
    if (!folderFinal_.empty() && folderFinal_.back() == L'\\') folderFinal_.pop_back();
    return 0;
}

void Win32FileCalls::closeFolder() {
    if (lock_) {
        // Let go at once: after CloseHandle alone Windows may keep the range
        // locked a while.
        OVERLAPPED at{};
        UnlockFileEx(lock_, 0, 1, 0, &at);
        CloseHandle(lock_);
    }
    if (folder_) CloseHandle(folder_);
    lock_ = folder_ = nullptr;
    folderPath_.clear();
    folderFinal_.clear();
}

Error Win32FileCalls::pathOf(const std::string& name, std::wstring& path) const {
    if (!folder_) return EBADF;
    std::wstring wide;
    if (!plainName(name) || !wideFromUtf8(name, wide)) return EINVAL;
    path = folderPath_ + L'\\' + wide;
    return 0;
}

Error Win32FileCalls::openLock(const std::string& name) {
    std::wstring path;
    if (const Error why = pathOf(name, path); why != 0) return why;
    // Read access is enough for LockFileEx, and works on a disk that has
    // become read-only. The lock is a file of its own, never a record file:
    // on Windows a locked range cannot be read through another handle.
    HANDLE lock = nullptr;
    if (const Error why = openRegular(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS, 0, lock); why != 0)
        return why;
    lock_ = lock;
    return 0;
}

Error Win32FileCalls::tryLock() {
    OVERLAPPED at{};
    if (LockFileEx(lock_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return 0;
    const DWORD why = GetLastError();
    return why == ERROR_LOCK_VIOLATION || why == ERROR_IO_PENDING ? LockBusy : fromWindows(why);
}

Error Win32FileCalls::kindOf(const std::string& name) {
    std::wstring path;
    if (const Error why = pathOf(name, path); why != 0) return why;
    DWORD attributes = 0;
    if (const Error entry = kindOfEntry(path, attributes); entry != 0) return entry;
    // The entry of a pipe may look like a file's: the open handle tells.
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return openFailed();
    const Error kind = kindOfOpen(file, path);
    CloseHandle(file);
    return kind;
}

Error Win32FileCalls::protection(const std::string& name) {
    std::wstring path;
    if (const Error why = pathOf(name, path); why != 0) return why;
    DWORD attributes = 0;
    const Error entry = kindOfEntry(path, attributes);
    if (entry == ENOENT) return 0;
    if (entry != 0 && entry != IsLink && entry != EISDIR && entry != NotARegularFile) return entry;
    return entry == 0 && (attributes & FILE_ATTRIBUTE_READONLY) ? WriteProtected : 0;
}

Error Win32FileCalls::read(const std::string& name, std::int64_t limit, std::string& bytes) {
    std::wstring path;
    if (const Error why = pathOf(name, path); why != 0) return why;
    HANDLE file = nullptr;
    if (const Error why = openRegular(path, GENERIC_READ, ShareAll, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, file); why != 0)
        return why;
    char buffer[8192];
    Error why = 0;
    while (static_cast<std::int64_t>(bytes.size()) < limit) {
        const DWORD want = static_cast<DWORD>(std::min<std::int64_t>(sizeof buffer, limit - static_cast<std::int64_t>(bytes.size())));
        DWORD got = 0;
        if (!ReadFile(file, buffer, want, &got, nullptr)) {
            why = lastError();
            break;
        }
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    CloseHandle(file);
    return why;
}

Error Win32FileCalls::create(const std::string& name, File& file) {
    std::wstring path;
    if (const Error why = pathOf(name, path); why != 0) return why;
    // CREATE_NEW as itself: whatever stands there, a link or a folder
    // included, is left alone. Others may read it while it is written.
    const HANDLE made = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (made == INVALID_HANDLE_VALUE) {
        const DWORD why = GetLastError();
        // A CD, or a disk Windows mounted read-only, answers "access denied".
        if (why == ERROR_ACCESS_DENIED && readOnlyVolume(folder_)) return EROFS;
        return fromWindows(why);
    }
    if (const Error kind = kindOfOpen(made, path); kind != 0) {
        CloseHandle(made);
        return kind;
    }
    file = reinterpret_cast<File>(made);
    return 0;
}

Error Win32FileCalls::write(File file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD wrote = 0;
        if (!WriteFile(handleOf(file), bytes.data(), want, &wrote, nullptr)) return lastError();
        if (wrote == 0) return EIO;
        bytes.remove_prefix(wrote);
    }
    return 0;
}

Error Win32FileCalls::sync(File file) { return FlushFileBuffers(handleOf(file)) ? 0 : lastError(); }

Error Win32FileCalls::close(File file) { return CloseHandle(handleOf(file)) ? 0 : lastError(); }

Error Win32FileCalls::rename(const std::string& from, const std::string& to) {
    std::wstring source, target;
    if (const Error why = pathOf(from, source); why != 0) return why;
    if (const Error why = pathOf(to, target); why != 0) return why;
    return whileBusy(busyWait, [&](bool last) -> Error {
        // Only the name is replaced, a link's included; nothing is written
        // where a link points. On the disk when it returns.
        if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
        const DWORD refused = GetLastError();
        if (refused != ERROR_ACCESS_DENIED && refused != ERROR_SHARING_VIOLATION) return fromWindows(refused);
        // Refused: what stands at the target says why.
        DWORD attributes = 0;
        const Error kind = kindOfEntry(target, attributes);
        if (kind == IsLink && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            // A link to a folder, or a junction, can only be taken away
            // first (never what it points to); if the program stops before
            // the rename, the journal still holds the new file.
            if (!RemoveDirectoryW(target.c_str())) return IsLink;
            return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : lastError();
        }
        if (kind == EISDIR) return EISDIR;
        if (kind == 0 && (attributes & FILE_ATTRIBUTE_READONLY)) return WriteProtected;
        if (kind == ENOENT && refused == ERROR_ACCESS_DENIED) return EACCES;
        // Windows does not replace a file that another program has open,
        // even one that lets it: a virus scanner or a reader lets go soon.
        return last ? InUse : Again;
    });
}

Error Win32FileCalls::remove(const std::string& name) {
    std::wstring path;
    if (const Error why = pathOf(name, path); why != 0) return why;
    DWORD attributes = 0;
    const Error kind = kindOfEntry(path, attributes);
    if (kind != 0 && kind != IsLink && kind != NotARegularFile) return kind;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        // A link to a folder, or a junction: the link goes, what it points to stays.
        return RemoveDirectoryW(path.c_str()) ? 0 : IsLink;
    }
    // Deleted through a handle on the name itself, so that only what was
    // opened goes, never a file a link leads to.
    HANDLE file = INVALID_HANDLE_VALUE;
    const Error opened = whileBusy(busyWait, [&](bool last) -> Error {
        file = CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file != INVALID_HANDLE_VALUE) return 0;
        const DWORD refused = GetLastError();
        if (refused == ERROR_SHARING_VIOLATION) return last ? InUse : Again;
        return fromWindows(refused);
    });
    if (opened == ENOENT && kind == IsLink) return removeLink(path);  // a dangling link that Wine opens through
    if (opened != 0) return opened;
    if (!itself(file, path)) {
        CloseHandle(file);
        return removeLink(path);
    }
    // As on POSIX, a file's protection does not keep its name: only files of
    // this program are removed, a journal or a file half written.
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) && (basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
        basic.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
        if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
    }
    FILE_DISPOSITION_INFO gone{};
    gone.DeleteFile = TRUE;
    const Error why = SetFileInformationByHandle(file, FileDispositionInfo, &gone, sizeof gone) ? 0 : lastError();
    CloseHandle(file);
    return why;
}

// A link to a file that Windows showed as the file (as Wine shows its
// host's): a new empty file of this program's takes its name, then goes.
Error Win32FileCalls::removeLink(const std::wstring& path) {
    // Any leftover of a killed program is refused, and removed at the next lock.
    const std::wstring temp = path + L".gone.new";
    const HANDLE made = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr);
    if (made == INVALID_HANDLE_VALUE) return lastError();
    CloseHandle(made);
    if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const Error why = lastError();
        DeleteFileW(temp.c_str());
        return why;
    }
    return DeleteFileW(path.c_str()) ? 0 : lastError();
}

Error Win32FileCalls::syncFolder() {
    // Windows has no sync for a folder's entries, and needs none here: each
    // rename is written through (MOVEFILE_WRITE_THROUGH) before it returns,
    // after the file it puts in place was flushed whole; a removal that a
    // power cut undoes leaves a journal that is only applied again.
    return 0;
}

Error Win32FileCalls::syncFolderAt(const std::string&) {
    // Nor for a folder just made, and none is needed: NTFS writes each change
    // of its folders to its log in the order they happen, and after a power
    // cut keeps them up to some point of that log, never a later one without
    // the earlier. A rename written through returns once it is on the disk,
    // that is once the log is, up to it: the folders made on the way to the
    // records folder are then on the disk too, before the first record is.
    return 0;
}

std::vector<std::string> Win32FileCalls::names() {
    std::vector<std::string> found;
    if (!folder_) return found;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileExW((folderPath_ + L"\\*").c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                           nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        const std::wstring_view name(entry.cFileName);
        if (name != L"." && name != L"..") found.push_back(utf8FromWide(name));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

std::unique_ptr<FileCalls> systemFileCalls() { return std::make_unique<Win32FileCalls>(); }

}  // namespace records
