// Prints what the visible windows with the given title show, one text a
// line: the title, then the text of each visible control inside, line breaks
// turned into blanks. The installer's test reads its pages and boxes so.
//
// usage: window_texts TITLE
#include <windows.h>

#include <string>

#include "Utf8Out.h"

namespace {

// A control of another program answers WM_GETTEXT; GetWindowText would not ask it.
std::wstring textOf(HWND window) {
    wchar_t text[4096] = L"";
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                             &length))
        return {};
    std::wstring line(text, length);
    for (wchar_t& c : line)
        if (c == L'\r' || c == L'\n' || c == L'\t') c = L' ';
    return line;
}

BOOL CALLBACK printControl(HWND control, LPARAM) {
    if (IsWindowVisible(control)) {
        if (const std::wstring text = textOf(control); !text.empty()) printUtf8(text + L"\n");
    }
    return TRUE;
}

BOOL CALLBACK printWindow(HWND window, LPARAM title) {
    if (IsWindowVisible(window) && textOf(window) == reinterpret_cast<const wchar_t*>(title)) {
        printUtf8(textOf(window) + L"\n");
        EnumChildWindows(window, printControl, 0);
    }
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    EnumWindows(printWindow, reinterpret_cast<LPARAM>(argv[1]));
    return 0;
}
