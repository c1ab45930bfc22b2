#include "records/RecordJournal.h"

#include <algorithm>
#include <cstdint>

namespace records {
namespace {

constexpr std::string_view JournalHeader = "quintavo record journal 1\n";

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

#ifdef _WIN32
namespace {

// Windows opens a device, not a file, at these names in any folder, even
// with an extension ("nul.txt") or blanks before it.
bool deviceName(std::string_view name) {
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (stem == device) return true;
    if (stem.size() < 4 || (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0)) return false;
    const std::string_view number = std::string_view(stem).substr(3);
    // COM0..COM9, and the same with a superscript ¹, ² or ³.
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xc2\xb9" || number == "\xc2\xb2" ||
           number == "\xc2\xb3";
}

}  // namespace
#endif

bool plainName(std::string_view name) {
#ifdef _WIN32
    // Also no drive or stream separator, no backslash, none of the characters
    // Windows keeps for patterns and pipes, no device, and no dot or blank
    // at the end, which Windows drops and so names another file.
    constexpr std::string_view Separators("/\\:\n\0<>\"|?*", 11);
    if (name.empty() || name.back() == '.' || name.back() == ' ' || deviceName(name)) return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return false;
#else
    constexpr std::string_view Separators("/\n\0", 3);
#endif
    return !name.empty() && name != "." && name != ".." && name.find_first_of(Separators) == std::string_view::npos;
}

std::string journalBytes(const std::vector<quintavo::RecordFileBytes>& files) {
    std::string bytes(JournalHeader);
    bytes += std::to_string(files.size()) + "\n";
    for (const quintavo::RecordFileBytes& f : files)
        bytes += f.name + "\n" + std::to_string(f.bytes.size()) + "\n" + f.bytes + "\n";
    return bytes + "end " + hex(fnv1a(bytes)) + "\n";
}

bool parseJournal(std::string_view bytes, std::vector<quintavo::RecordFileBytes>& files,
                  const std::vector<std::string_view>& reserved) {
    files.clear();
    if (bytes.substr(0, JournalHeader.size()) != JournalHeader) return false;
    std::size_t at = JournalHeader.size(), count = 0;
    if (!takeNumber(bytes, at, count) || count == 0 || count > 16) return false;
    for (std::size_t i = 0; i < count; ++i) {
        std::string_view name;
        std::size_t size = 0;
        if (!takeLine(bytes, at, name) || !plainName(name)) return false;
        if (std::find(reserved.begin(), reserved.end(), name) != reserved.end()) return false;
        if (!takeNumber(bytes, at, size) || size > bytes.size() - at || bytes.size() - at - size < 1) return false;
        files.push_back({std::string(name), std::string(bytes.substr(at, size))});
        at += size;
        if (bytes[at++] != '\n') return false;
    }
    const std::size_t body = at;
    std::string_view end;
    if (!takeLine(bytes, at, end) || at != bytes.size()) return false;
    return end == "end " + hex(fnv1a(bytes.substr(0, body)));
}

}  // namespace records
