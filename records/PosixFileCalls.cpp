#include "records/PosixFileCalls.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace records {
namespace {

Error closeChecked(int fd) {
    // On Linux the descriptor is gone even when close reports EINTR.
    if (::close(fd) != 0 && errno != EINTR) return errno;
    return 0;
}

Error kindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return 0;
    if (S_ISDIR(mode)) return EISDIR;
    if (S_ISLNK(mode)) return IsLink;
    return NotARegularFile;
}

// Opens a regular file inside the folder, never blocking and never through
// a link; 0 or why not.
Error openRegular(int folder, const std::string& name, int flags, int& fd) {
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT || !(flags & O_CREAT)) return errno;
    } else if (const Error kind = kindOfMode(st.st_mode); kind != 0) {
        return kind;
    }
    fd = ::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return errno == ELOOP ? IsLink : errno;
    // Checked again on the open file: the name may have changed meanwhile.
    const Error why = ::fstat(fd, &st) != 0 ? errno : kindOfMode(st.st_mode);
    if (why != 0) {
        ::close(fd);
        fd = -1;
    }
    return why;
}

}  // namespace

PosixFileCalls::PosixFileCalls() {
    // Past a file size limit (ulimit -f) a write must fail with EFBIG, not
    // kill the program before it can keep the old record and say so.
    static std::once_flag ignored;
    std::call_once(ignored, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

PosixFileCalls::~PosixFileCalls() { closeFolder(); }

Error PosixFileCalls::openFolder(const std::string& dir, std::vector<MadeFolder>& made) {
    closeFolder();
    made.clear();
    // Each part of the path in turn, the folder last; a part that stands refuses quietly.
    Error madeLast = 0;
    for (std::size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
        const std::string part = dir.substr(0, end);
        madeLast = ::mkdir(part.c_str(), 0777) == 0 ? 0 : errno;
        if (madeLast == 0) {
            const std::size_t slash = part.find_last_of('/');
            made.push_back({part, slash == std::string::npos ? "." : slash == 0 ? "/" : part.substr(0, slash)});
        }
        if (end == std::string::npos) break;
    }
    folder_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ >= 0) return 0;
    const Error why = errno;
    if (why == ENOENT) return madeLast != EEXIST && madeLast != 0 ? madeLast : FolderNotMade;
    return why;
}

void PosixFileCalls::closeFolder() {
    if (lock_ >= 0) ::close(lock_);  // closing releases the flock
    if (folder_ >= 0) ::close(folder_);
    lock_ = folder_ = -1;
}

Error PosixFileCalls::openLock(const std::string& name) {
    // Read-only is enough for flock, and works on a disk that has become read-only.
    return openRegular(folder_, name, O_RDONLY | O_CREAT, lock_);
}

Error PosixFileCalls::tryLock() {
    while (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? LockBusy : errno;
    }
    return 0;
}

Error PosixFileCalls::kindOf(const std::string& name) {
    struct stat st {};
    if (::fstatat(folder_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    return kindOfMode(st.st_mode);
}

Error PosixFileCalls::protection(const std::string& name) {
    struct stat st {};
    if (::fstatat(folder_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : errno;
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0 ? WriteProtected : 0;
}

Error PosixFileCalls::read(const std::string& name, std::int64_t limit, std::string& bytes) {
    int fd = -1;
    if (const Error why = openRegular(folder_, name, O_RDONLY, fd); why != 0) return why;
    char buffer[8192];
    while (static_cast<std::int64_t>(bytes.size()) < limit) {
        const std::size_t want = std::min<std::size_t>(sizeof buffer, static_cast<std::size_t>(limit) - bytes.size());
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const Error why = errno;
            ::close(fd);
            return why;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return 0;
}

Error PosixFileCalls::create(const std::string& name, File& file) {
    // O_EXCL with O_NOFOLLOW: whatever stands there, even a dangling link, is left alone.
    const int fd = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    file = fd;
    return 0;
}

Error PosixFileCalls::write(File file, std::string_view bytes) {
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t wrote = ::write(static_cast<int>(file), at, left);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return errno;
        if (wrote == 0) return EIO;
        at += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
    return 0;
}

Error PosixFileCalls::sync(File file) { return ::fsync(static_cast<int>(file)) == 0 ? 0 : errno; }

Error PosixFileCalls::close(File file) { return closeChecked(static_cast<int>(file)); }

Error PosixFileCalls::rename(const std::string& from, const std::string& to) {
    // renameat replaces whatever stands at the name, a link included, and
    // never writes where a link points.
    return ::renameat(folder_, from.c_str(), folder_, to.c_str()) == 0 ? 0 : errno;
}

Error PosixFileCalls::remove(const std::string& name) { return ::unlinkat(folder_, name.c_str(), 0) == 0 ? 0 : errno; }

namespace {

// Some file systems cannot sync a directory; their changes are then as safe as they get.
Error syncDirectory(int fd) { return ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS ? errno : 0; }

}  // namespace

Error PosixFileCalls::syncFolder() { return syncDirectory(folder_); }

Error PosixFileCalls::syncFolderAt(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const Error why = syncDirectory(fd);
    ::close(fd);
    return why;
}

std::vector<std::string> PosixFileCalls::names() {
    std::vector<std::string> found;
    const int fd = ::dup(folder_);
    if (fd < 0) return found;
    DIR* entries = ::fdopendir(fd);
    if (!entries) {
        ::close(fd);
        return found;
    }
    while (const dirent* e = ::readdir(entries)) found.emplace_back(e->d_name);
    ::closedir(entries);
    return found;
}

std::unique_ptr<FileCalls> systemFileCalls() { return std::make_unique<PosixFileCalls>(); }

}  // namespace records
