#include "WinDisk.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "win32/WideText.h"

namespace disk {
namespace {

std::atomic<int> counter{0};

std::string unique(const char* stem) {
    return std::string(stem) + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
}

std::string tempFolder() {
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, path);
    std::string folder = win32::utf8FromWide(std::wstring_view(path, length));
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

// For the host's shell: one word, whatever it holds.
std::string quoted(const std::string& text) {
    std::string word = "'";
    for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

template <typename Function>
Function wineCall(const wchar_t* module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(module), name)));
}

// The tree at `path`, removed without following a link into another folder.
void removeTree(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(path.c_str());
        return;
    }
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW entry;
        const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &entry);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = entry.cFileName;
                if (name != L"." && name != L"..") removeTree(path + L"\\" + name);
            } while (FindNextFileW(search, &entry));
            FindClose(search);
        }
    }
    RemoveDirectoryW(path.c_str());
}

}  // namespace

std::wstring wide(const std::string& utf8) {
    std::wstring text;
    win32::wideFromUtf8(utf8, text);
    return text;
}

bool regularFile(const std::string& path) {
    // Wine shows a link of its host as what it points to: the host tells.
    if (underWine()) {
        const std::string word = quoted(unixPath(path));
        return hostShell("test -f " + word + " && test ! -L " + word);
    }
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

std::string read(const std::string& path) {
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes;
    char buffer[8192];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

bool put(const std::string& path, std::string_view bytes) {
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD wrote = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) && wrote == bytes.size();
    return CloseHandle(file) && ok;
}

bool makeFolder(const std::string& path) { return CreateDirectoryW(wide(path).c_str(), nullptr); }

bool setReadOnly(const std::string& path, bool on) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    return SetFileAttributesW(wide(path).c_str(),
                              on ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY);
}

bool removeName(const std::string& path) {
    // Wine deletes what a link of its host points to, and cannot take away
    // one that points to a folder: the host takes the name away.
    if (underWine()) return hostShell("rm -f -- " + quoted(unixPath(path)));
    const std::wstring name = wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? RemoveDirectoryW(name.c_str()) : DeleteFileW(name.c_str());
}

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    if (std::string listed; underWine() && hostShell("ls -A -- " + quoted(unixPath(folder)), &listed)) {
        for (std::size_t at = 0, end; (end = listed.find('\n', at)) != std::string::npos; at = end + 1)
            names.push_back(listed.substr(at, end - at));
        std::sort(names.begin(), names.end());
        return names;
    }
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(wide(folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = win32::utf8FromWide(entry.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

TempFolder::TempFolder() : path_(tempFolder() + "\\" + unique("quintavo-più-")) { makeFolder(path_); }

TempFolder::~TempFolder() {
    // Wine cannot take away a link of the host that points to a folder.
    if (underWine() && hostShell("rm -rf -- " + quoted(unixPath(path_)))) return;
    removeTree(wide(path_));
}

bool underWine() { return wineCall<const char*(CDECL*)()>(L"ntdll.dll", "wine_get_version") != nullptr; }

std::string unixPath(const std::string& path) {
    const auto unixName = wineCall<char*(CDECL*)(const wchar_t*)>(L"kernel32.dll", "wine_get_unix_file_name");
    if (!unixName) return {};
    char* name = unixName(wide(path).c_str());
    if (!name) return {};
    std::string found = name;
    HeapFree(GetProcessHeap(), 0, name);
    return found;
}

bool hostShell(const std::string& script, std::string* output) {
    const auto dosName = wineCall<wchar_t*(CDECL*)(const char*)>(L"kernel32.dll", "wine_get_dos_file_name");
    if (!dosName) return false;
    wchar_t* shell = dosName("/bin/sh");
    if (!shell) return false;
    const std::wstring program = shell;
    HeapFree(GetProcessHeap(), 0, shell);
    const std::string file = tempFolder() + "\\" + unique("quintavo-host-"), status = file + ".status";
    // Wine starts a host program with no handle to wait on: the script says
    // when it is done, and how it went, in a file of its own.
    const std::string unixStatus = unixPath(status), printed = file + ".out";
    if (!put(file + ".sh", "(" + script + ") >" + quoted(unixPath(printed)) + " 2>/dev/null </dev/null; echo $? >" +
                               quoted(unixStatus + ".part") + " && mv " + quoted(unixStatus + ".part") + " " + quoted(unixStatus) + "\n"))
        return false;
    std::wstring command = L"\"" + program + L"\" \"" + wide(unixPath(file + ".sh")) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    if (process.hProcess) CloseHandle(process.hProcess);
    if (process.hThread) CloseHandle(process.hThread);
    std::string result = "<missing>";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((result = read(status)) == "<missing>" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (output) *output = read(printed);
    DeleteFileW(wide(file + ".sh").c_str());
    DeleteFileW(wide(status).c_str());
    DeleteFileW(wide(printed).c_str());
    return result == "0\n";
}

bool makeFileLink(const std::string& link, const std::string& target) {
    if (underWine()) return hostShell("ln -s -- " + quoted(unixPath(target)) + " " + quoted(unixPath(link)));
    return CreateSymbolicLinkW(wide(link).c_str(), wide(target).c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
           (GetFileAttributesW(wide(link).c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool makeFolderLink(const std::string& link, const std::string& target) {
    if (underWine()) return hostShell("ln -s -- " + quoted(unixPath(target)) + " " + quoted(unixPath(link)));
    const DWORD attributes = CreateSymbolicLinkW(wide(link).c_str(), wide(target).c_str(),
                                                 SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)
                                 ? GetFileAttributesW(wide(link).c_str())
                                 : INVALID_FILE_ATTRIBUTES;
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool makePipe(const std::string& path) { return underWine() && hostShell("mkfifo -- " + quoted(unixPath(path))); }

// A socket is no file of a Windows folder, and Wine shows none of its host's.
bool makeSocket(const std::string&) { return false; }

bool makeTerminalLink(const std::string& link) {
    return underWine() && hostShell("ln -s /dev/tty " + quoted(unixPath(link)));
}

SmallDisk::SmallDisk(const std::string& folder) : folder_(folder) {
    makeFolder(folder);
    if (!underWine() || !hostShell("mount -t tmpfs -o size=64k tmpfs " + quoted(unixPath(folder)))) return;
    mounted_ = true;
    // Only ever filled when it is the small disk, never the disk beneath.
    ULARGE_INTEGER free{}, total{}, totalFree{};
    if (!GetDiskFreeSpaceExW(wide(folder).c_str(), &free, &total, &totalFree) || total.QuadPart > (1u << 20)) {
        hostShell("umount -l " + quoted(unixPath(folder)));
        mounted_ = false;
    }
}

SmallDisk::~SmallDisk() {
    if (mounted_) hostShell("umount -l " + quoted(unixPath(folder_)));
}

void SmallDisk::fill() const {
    if (!mounted_) return;
    const HANDLE filler = CreateFileW(wide(folder_ + "\\filler").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (filler == INVALID_HANDLE_VALUE) return;
    const std::string page(4096, 'x');
    DWORD wrote = 0;
    for (int pages = 0; pages < 1024 && WriteFile(filler, page.data(), 4096, &wrote, nullptr) && wrote == 4096; ++pages) {
    }
    CloseHandle(filler);
}

bool SmallDisk::makeReadOnly() const { return mounted_ && hostShell("mount -o remount,ro " + quoted(unixPath(folder_))); }

}  // namespace disk
