#pragma once
// Files and folders on the real disk, for the record files' tests of every
// desktop: by the POSIX calls (PosixDisk.cpp) or by Windows' own
// (tests/windows/records/WinDisk.cpp). Wine makes no symbolic link, no
// junction, no pipe in a folder and no small disk, but it shows those of
// its Unix host to the program: under Wine the host makes them.
#include <string>
#include <string_view>
#include <vector>

namespace disk {

#ifdef _WIN32
inline constexpr char Separator = '\\';
#else
inline constexpr char Separator = '/';
#endif

// A file's bytes, or "<missing>" when it cannot be read.
std::string read(const std::string& path);
// Writes the whole file; false when it could not.
bool put(const std::string& path, std::string_view bytes);
bool makeFolder(const std::string& path);
// Takes the write permissions of a file away, or gives them back.
bool setReadOnly(const std::string& path, bool on);
// Takes away whatever stands at the path, a link itself and not what it
// points to; true when nothing is left there.
bool removeName(const std::string& path);
// The names in a folder, sorted, without "." and ".."; dangling links and
// special files included.
std::vector<std::string> entries(const std::string& folder);
// A regular file, and no link, stands at the path.
bool regularFile(const std::string& path);

// A fresh folder for the system's temporary files, with a name that is not
// ASCII; removed with all it holds at the end, never through a link.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + Separator + name; }

private:
    std::string path_;
};

// What stands in a record file's place and is no regular file; false where
// this system cannot make it.
bool makeFileLink(const std::string& link, const std::string& target);
bool makeFolderLink(const std::string& link, const std::string& target);
bool makePipe(const std::string& path);
bool makeSocket(const std::string& path);
bool makeTerminalLink(const std::string& link);  // a link to the terminal, a device that would block a reader

bool underWine();

// A tiny disk of its own (a 64 KiB tmpfs) at a folder, for what only a real
// full or read-only disk does; as root only (under Wine, the host's root).
class SmallDisk {
public:
    explicit SmallDisk(const std::string& folder);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    // Fills the disk until no page is left.
    void fill() const;
    bool makeReadOnly() const;

private:
    std::string folder_;
    bool mounted_ = false;
};

}  // namespace disk
