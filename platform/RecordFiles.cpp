#include "RecordFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using quintavo::FileStatus;
using quintavo::RecordFileBytes;

namespace {

// Internal causes that have no errno of their own.
constexpr int NotARegularFile = -1;  // a pipe, socket or device in a record file's place
constexpr int LockBusy = -2;         // another copy of the game kept the lock
constexpr int WriteProtected = -3;   // a record file whose write permissions were taken away

constexpr std::string_view JournalHeader = "quintavo record journal 1\n";
constexpr std::size_t JournalLimit = 16 * 1024 * 1024;

int closeChecked(int fd) {
    // On Linux the descriptor is gone even when close reports EINTR.
    if (::close(fd) != 0 && errno != EINTR) return errno;
    return 0;
}

// What stands at `name` inside the folder, without following a link:
// 0 for a regular file, ENOENT when nothing, otherwise why it is no file.
int kindOf(int folder, const std::string& name) {
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (S_ISREG(st.st_mode)) return 0;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (S_ISLNK(st.st_mode)) return ELOOP;
    return NotARegularFile;
}

// A record file that someone made read-only keeps its record: the rename
// that replaces it would otherwise ignore the protection.
int protectionOf(int folder, const std::string& name) {
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : errno;
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0 ? WriteProtected : 0;
}

// Opens a regular file inside the folder, never blocking and never through
// a link; 0 or why not.
int openRegular(int folder, const std::string& name, int flags, int& fd) {
    if (const int kind = kindOf(folder, name); kind != 0 && !(kind == ENOENT && (flags & O_CREAT))) return kind;
    fd = ::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    struct stat st {};
    // Checked again on the open file: the name may have changed meanwhile.
    const int why = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : S_ISDIR(st.st_mode) ? EISDIR : NotARegularFile;
    if (why != 0) {
        ::close(fd);
        fd = -1;
    }
    return why;
}

bool plainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\n\0", 3)) == std::string_view::npos;
}

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string hex(std::uint64_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = digits[v & 15];
    return s;
}

// Reads one line (without its '\n') at `at`; false when there is none.
bool takeLine(std::string_view bytes, std::size_t& at, std::string_view& line) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) return false;
    line = bytes.substr(at, end - at);
    at = end + 1;
    return true;
}

bool takeNumber(std::string_view bytes, std::size_t& at, std::size_t& n) {
    std::string_view line;
    if (!takeLine(bytes, at, line) || line.empty() || line.size() > 9) return false;
    n = 0;
    for (char c : line) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return true;
}

}  // namespace

std::string recordReason(int error) {
    switch (error) {
        case ENOTDIR: return "al suo posto c'è un file";
        case EISDIR: return "al suo posto c'è una cartella";
        case ELOOP: return "al suo posto c'è un collegamento a un altro file";
        case NotARegularFile: return "al suo posto c'è un file speciale, non un normale file di testo";
        case LockBusy: return "un'altra copia del gioco sta salvando il record proprio ora";
        case WriteProtected: return "il file è protetto da scrittura";
        case ENOENT: return "il file non esiste";
        case ENOSPC:
        case EDQUOT: return "il disco è pieno";
        case EFBIG: return "il file sarebbe più grande di quanto è permesso scrivere";
        case EROFS: return "il disco è protetto da scrittura";
        case EACCES:
        case EPERM: return "permesso negato";
        case EIO: return "errore del disco";
        case ENAMETOOLONG: return "il percorso è troppo lungo";
        case EMFILE:
        case ENFILE: return "ci sono troppi file aperti";
        default: return "errore di sistema " + std::to_string(error);
    }
}

RecordFiles::RecordFiles() {
    // Past a file size limit (ulimit -f) a write must fail with EFBIG, not
    // kill the program before it can keep the old record and say so.
    static std::once_flag ignored;
    std::call_once(ignored, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

RecordFiles::~RecordFiles() { unlock(); }

FileStatus RecordFiles::lock(const std::string& dir) {
    unlock();
    // The folder may be a link the user made; inside it no link is followed.
    for (std::size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1))
        ::mkdir(dir.substr(0, slash).c_str(), 0777);
    int made = ::mkdir(dir.c_str(), 0777) == 0 ? 0 : errno;
    folder_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        const int why = errno;
        if (why == ENOENT && made != EEXIST && made != 0) return FileStatus::failure(recordReason(made));
        if (why == ENOENT) return FileStatus::failure("la cartella non esiste e non si può creare");
        return FileStatus::failure(recordReason(why));
    }
    // Read-only is enough for flock, and works on a disk that has become read-only.
    const std::string lockName(LockName);
    if (const int why = openRegular(folder_, lockName, O_RDONLY | O_CREAT, lock_); why != 0) {
        unlock();
        return FileStatus::failure("il file " + lockName + ": " + recordReason(why));
    }
    const auto deadline = std::chrono::steady_clock::now() + lockWait;
    bool waited = false;
    while (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (why == EINTR) continue;
        if (why != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            unlock();
            return FileStatus::failure(recordReason(why == EWOULDBLOCK ? LockBusy : why));
        }
        if (!waited) step("lock-wait");
        waited = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    step("locked");
    if (const int why = rollForward(); why != 0) {
        unlock();
        return FileStatus::failure(recordReason(why));
    }
    return {};
}

void RecordFiles::unlock() {
    if (lock_ >= 0) ::close(lock_);  // closing releases the flock
    if (folder_ >= 0) ::close(folder_);
    lock_ = folder_ = -1;
}

FileStatus RecordFiles::create(std::string_view name) {
    const std::string file(name);
    if (folder_ < 0 || !plainName(file)) return FileStatus::failure(recordReason(EINVAL));
    // O_EXCL: whatever already stands there, even a dangling link, is left alone.
    const int fd = ::openat(folder_, file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return errno == EEXIST ? FileStatus{} : FileStatus::failure(recordReason(errno));
    if (const int why = closeChecked(fd); why != 0) return FileStatus::failure(recordReason(why));
    return {};
}

FileStatus RecordFiles::read(std::string_view name, std::int64_t limit, std::string& bytes) {
    bytes.clear();
    const std::string file(name);
    if (folder_ < 0 || !plainName(file)) return FileStatus::failure(recordReason(EINVAL));
    int fd = -1;
    if (const int why = openRegular(folder_, file, O_RDONLY, fd); why != 0) return FileStatus::failure(recordReason(why));
    char buffer[8192];
    while (static_cast<std::int64_t>(bytes.size()) < limit) {
        const std::size_t want = std::min<std::size_t>(sizeof buffer, static_cast<std::size_t>(limit) - bytes.size());
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int why = errno;
            ::close(fd);
            bytes.clear();
            return FileStatus::failure(recordReason(why));
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return {};
}

FileStatus RecordFiles::replace(const std::vector<RecordFileBytes>& files) {
    if (folder_ < 0) return FileStatus::failure(recordReason(EINVAL));
    for (const RecordFileBytes& f : files) {
        if (!plainName(f.name)) return FileStatus::failure(recordReason(EINVAL));
        if (const int why = protectionOf(folder_, f.name); why != 0) return FileStatus::failure(recordReason(why));
    }
    // First the journal, whole and synced under its own name: from then on a
    // killed save is completed by the next copy that takes the lock.
    const std::string journal(JournalName);
    int why = writeNew(journal, journalBytes(files));
    if (why == 0) why = renameNew(journal);
    if (why == 0) why = syncFolder();
    if (why != 0) {
        removeNew({{journal, {}}});
        ::unlinkat(folder_, journal.c_str(), 0);  // renamed but perhaps not synced: no save to finish
        return FileStatus::failure(recordReason(why));
    }
    step("journal-written");
    bool renamed = false;
    why = install(files, renamed);
    if (why != 0) {
        // Nothing was replaced: the old files stand, and so must the word "not saved".
        if (!renamed) {
            ::unlinkat(folder_, journal.c_str(), 0);
            syncFolder();
        }
        return FileStatus::failure(recordReason(why));
    }
    // Every file is in place; an unremoved journal would only be applied again.
    ::unlinkat(folder_, journal.c_str(), 0);
    step("journal-removed");
    syncFolder();
    return {};
}

int RecordFiles::install(const std::vector<RecordFileBytes>& files, bool& renamed) {
    // Every new file is whole on the disk before the first rename, so a full
    // disk or an I/O error leaves all the old files.
    renamed = false;
    for (const RecordFileBytes& f : files) {
        if (const int why = writeNew(f.name, f.bytes); why != 0) {
            removeNew(files);
            return why;
        }
    }
    for (const RecordFileBytes& f : files) {
        // A rename that fails now leaves the journal to finish the job.
        if (const int why = renameNew(f.name); why != 0) return why;
        renamed = true;
        step("replaced " + f.name);
    }
    return syncFolder();
}

void RecordFiles::removeLeftovers() {
    // Files being written belong to the lock holder, which is now this copy:
    // any other is a leftover of a killed save.
    const int fd = ::dup(folder_);
    if (fd < 0) return;
    DIR* entries = ::fdopendir(fd);
    if (!entries) {
        ::close(fd);
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* e = ::readdir(entries)) {
        const std::string_view name(e->d_name);
        if (name.size() > NewSuffix.size() && name.substr(name.size() - NewSuffix.size()) == NewSuffix)
            leftovers.emplace_back(name);
    }
    ::closedir(entries);
    for (const std::string& name : leftovers) ::unlinkat(folder_, name.c_str(), 0);
}

int RecordFiles::rollForward() {
    removeLeftovers();
    const std::string journal(JournalName);
    int fd = -1;
    const int kind = openRegular(folder_, journal, O_RDONLY, fd);
    if (kind == ENOENT) return 0;
    if (kind != 0) {
        // Not a journal this program wrote: take the name back, never what it points to.
        return ::unlinkat(folder_, journal.c_str(), 0) == 0 ? 0 : errno;
    }
    std::string bytes;
    char buffer[8192];
    ssize_t got = 0;
    while (bytes.size() <= JournalLimit && ((got = ::read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)))
        if (got > 0) bytes.append(buffer, static_cast<std::size_t>(got));
    const int readError = got < 0 ? errno : 0;
    ::close(fd);
    if (readError != 0) return readError;
    std::vector<RecordFileBytes> files;
    if (!parseJournal(bytes, files)) {
        // Torn or foreign: the old files were never touched, so they stand.
        ::unlinkat(folder_, journal.c_str(), 0);
        return syncFolder();
    }
    bool renamed = false;
    // On failure the journal stays: the pair may be half replaced.
    if (const int why = install(files, renamed); why != 0) return why;
    ::unlinkat(folder_, journal.c_str(), 0);
    return syncFolder();
}

int RecordFiles::writeNew(const std::string& name, std::string_view bytes) {
    const std::string temp = name + std::string(NewSuffix);
    // Only the lock holder writes here, so a leftover is from a killed save.
    ::unlinkat(folder_, temp.c_str(), 0);
    const int fd = ::openat(folder_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int why = 0;
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (why == 0 && left > 0) {
        if ((why = step("write " + temp)) != 0) break;
        const ssize_t wrote = ::write(fd, at, left);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) why = errno;
        else if (wrote == 0) why = EIO;
        else at += wrote, left -= static_cast<std::size_t>(wrote);
    }
    if (why == 0 && (why = step("fsync " + temp)) == 0 && ::fsync(fd) != 0) why = errno;
    const int closed = closeChecked(fd);
    if (why == 0 && (why = step("close " + temp)) == 0) why = closed;
    if (why != 0) ::unlinkat(folder_, temp.c_str(), 0);
    return why;
}

int RecordFiles::renameNew(const std::string& name) {
    if (const int why = step("rename " + name); why != 0) return why;
    // renameat replaces whatever stands at the name, a link included, and
    // never writes where a link points.
    const std::string temp = name + std::string(NewSuffix);
    return ::renameat(folder_, temp.c_str(), folder_, name.c_str()) == 0 ? 0 : errno;
}

int RecordFiles::syncFolder() {
    if (const int why = step("fsync folder"); why != 0) return why;
    // Some file systems cannot sync a directory; their renames are then as safe as they get.
    if (::fsync(folder_) != 0 && errno != EINVAL && errno != EROFS) return errno;
    return 0;
}

void RecordFiles::removeNew(const std::vector<RecordFileBytes>& files) {
    for (const RecordFileBytes& f : files) ::unlinkat(folder_, (f.name + std::string(NewSuffix)).c_str(), 0);
}

std::string RecordFiles::journalBytes(const std::vector<RecordFileBytes>& files) {
    std::string bytes(JournalHeader);
    bytes += std::to_string(files.size()) + "\n";
    for (const RecordFileBytes& f : files) bytes += f.name + "\n" + std::to_string(f.bytes.size()) + "\n" + f.bytes + "\n";
    return bytes + "end " + hex(fnv1a(bytes)) + "\n";
}

bool RecordFiles::parseJournal(std::string_view bytes, std::vector<RecordFileBytes>& files) {
    files.clear();
    if (bytes.substr(0, JournalHeader.size()) != JournalHeader) return false;
    std::size_t at = JournalHeader.size(), count = 0;
    if (!takeNumber(bytes, at, count) || count == 0 || count > 16) return false;
    for (std::size_t i = 0; i < count; ++i) {
        std::string_view name;
        std::size_t size = 0;
        if (!takeLine(bytes, at, name) || !plainName(name) || name == LockName || name == JournalName) return false;
        if (!takeNumber(bytes, at, size) || size > bytes.size() - at || bytes.size() - at - size < 1) return false;
        files.push_back({std::string(name), std::string(bytes.substr(at, size))});
        at += size;
        if (bytes[at++] != '\n') return false;
    }
    const std::size_t body = at;
    std::string_view end;
    if (!takeLine(bytes, at, end) || at != bytes.size()) return false;
    if (end != "end " + hex(fnv1a(bytes.substr(0, body)))) return false;
    return true;
}
