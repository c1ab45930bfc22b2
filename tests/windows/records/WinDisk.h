#pragma once
// Files and folders on the Windows disk, for the tests of the record files,
// and what only the Unix host can make when they run under Wine: Wine makes
// no symbolic link (CreateSymbolicLinkW reports success and makes nothing),
// no junction (FSCTL_SET_REPARSE_POINT is not supported), no pipe in a
// folder and no small disk, but it shows those of the host to the program.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace windisk {

std::wstring wide(const std::string& utf8);

// A file's bytes, or "<missing>" when it cannot be read.
std::string read(const std::string& path);
// Writes the whole file; false when it could not.
bool put(const std::string& path, std::string_view bytes);
bool makeFolder(const std::string& path);
bool setReadOnly(const std::string& path, bool on);
// Takes away whatever stands at the path, a link itself and not what it
// points to; true when nothing is left there.
bool removeName(const std::string& path);
// The names in a folder, sorted, without "." and ".."; under Wine as the
// host lists them, since Wine does not list a dangling link.
std::vector<std::string> entries(const std::string& folder);

// A fresh folder under %TEMP%, with a name that is not ASCII; removed with
// all it holds at the end, never through a link.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

// Wine, and the Unix host beneath it.
bool underWine();
std::string unixPath(const std::string& path);
// Runs a script in the host's shell; true when it ended with status 0.
bool hostShell(const std::string& script, std::string* output = nullptr);

// Links and a pipe in the link's place: the host's under Wine, Windows' own
// otherwise; false when neither can make it.
bool makeFileLink(const std::string& link, const std::string& target);
bool makeFolderLink(const std::string& link, const std::string& target);
bool makePipe(const std::string& path);
// Whether the host sees a regular file, no link, at the path (Wine only).
bool hostRegularFile(const std::string& path);

// A tiny disk of its own (a 64 KiB tmpfs of the host) at a folder, for what
// only a real full or read-only disk does; Wine as root only.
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

}  // namespace windisk
