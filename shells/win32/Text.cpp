#include "shells/win32/Text.h"

#include "records/Win32FileCalls.h"

std::wstring wide(std::string_view utf8) {
    std::wstring result;
    records::wideFromUtf8(utf8, result, false);
    return result;
}

std::string utf8(std::wstring_view text) { return records::utf8FromWide(text); }
