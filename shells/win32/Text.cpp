#include "shells/win32/Text.h"

#include <algorithm>

#include "win32/WideText.h"

std::wstring wide(std::string_view utf8) {
    std::wstring result;
    win32::wideFromUtf8(utf8, result, false);
    return result;
}

std::string utf8(std::wstring_view text) { return win32::utf8FromWide(text); }

std::wstring windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(std::max(GetWindowTextW(window, text.data(), length + 1), 0)));
    return text;
}
