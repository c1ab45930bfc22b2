#include "win32/WideText.h"

#include <windows.h>

#include <limits>

namespace win32 {
namespace {

// The calls take their lengths as an int.
constexpr std::size_t Longest = static_cast<std::size_t>(std::numeric_limits<int>::max());

}  // namespace

bool wideFromUtf8(std::string_view text, std::wstring& wide, bool strict) {
    wide.clear();
    if (text.empty()) return true;
    if (text.size() > Longest) return false;
    const int size = static_cast<int>(text.size());
    const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
    const int length = MultiByteToWideChar(CP_UTF8, flags, text.data(), size, nullptr, 0);
    if (length <= 0) return false;
    wide.resize(static_cast<std::size_t>(length));
    if (MultiByteToWideChar(CP_UTF8, flags, text.data(), size, wide.data(), length) == length) return true;
    wide.clear();
    return false;
}

std::string utf8FromWide(std::wstring_view wide) {
    std::string text;
    if (wide.empty() || wide.size() > Longest) return text;
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return text;
    text.resize(static_cast<std::size_t>(length));
    if (WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr) != length) text.clear();
    return text;
}

}  // namespace win32
