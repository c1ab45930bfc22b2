#include <windows.h>

#include <algorithm>
#include <string_view>

#include "sound/FileBytes.h"
#include "win32/WideText.h"

namespace sound {

namespace {

// A path as Windows takes it; empty for one that is too long, not UTF-8, or
// cut short by a NUL.
std::wstring widePath(const std::string& utf8) {
    std::wstring path;
    if (utf8.size() > 32767 || utf8.find('\0') != std::string::npos || !win32::wideFromUtf8(utf8, path)) return {};
    return path;
}

// The full path, when it names a file on a drive or a share: the system
// turns a device's name (NUL, CON, COM1, and on older systems "nul.wav" in
// any folder) into \\.\ and the device namespace is never ours to open,
// since opening a port or a pipe already does something.
std::wstring filePath(const std::wstring& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return {};
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return {};
    full.resize(length);
    const auto drive = [](std::wstring_view p) {
        return p.size() >= 3 && ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z')) && p[1] == L':' &&
               p[2] == L'\\';
    };
    const std::wstring_view p = full;
    if (drive(p)) return full;
    if (p.starts_with(L"\\\\?\\")) {
        const std::wstring_view rest = p.substr(4);
        return drive(rest) || rest.starts_with(L"UNC\\") ? full : std::wstring();
    }
    // \\server\share\..., but neither \\.\ nor \\?\ in another form.
    if (p.size() > 2 && p.starts_with(L"\\\\") && p[2] != L'.' && p[2] != L'?') return full;
    return {};
}

struct Handle {
    HANDLE h;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> readRegularFile(const std::string& path, std::size_t maxBytes) {
    const std::wstring full = filePath(widePath(path));
    if (full.empty()) return std::nullopt;
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open at all.
    const Handle file{CreateFileW(full.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)};
    if (file.h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    if (GetFileType(file.h) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !GetFileSizeEx(file.h, &size))
        return std::nullopt;
    if (size.QuadPart <= 0 || static_cast<unsigned long long>(size.QuadPart) > maxBytes) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 30));
        DWORD n = 0;
        if (!ReadFile(file.h, bytes.data() + got, ask, &n, nullptr) || n == 0)
            break;  // shrunk while we read: what is there is judged as it is
        got += n;
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace sound
