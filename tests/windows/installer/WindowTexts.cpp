// Prints what the visible windows whose title begins with the given words
// show: a line for each visible control inside, its window's whole title, a
// tab, then its text with line breaks turned into blanks. The installer's
// test reads its pages and boxes so, and tells a box from its wizard by the
// title (a wizard's inner pages add a blank to it).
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

BOOL CALLBACK printControl(HWND control, LPARAM title) {
    if (IsWindowVisible(control)) {
        if (const std::wstring text = textOf(control); !text.empty())
            printUtf8(*reinterpret_cast<const std::wstring*>(title) + L"\t" + text + L"\n");
    }
    return TRUE;
}

BOOL CALLBACK printWindow(HWND window, LPARAM start) {
    if (std::wstring title = textOf(window); IsWindowVisible(window) && title.starts_with(reinterpret_cast<const wchar_t*>(start)))
        EnumChildWindows(window, printControl, reinterpret_cast<LPARAM>(&title));
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    EnumWindows(printWindow, reinterpret_cast<LPARAM>(argv[1]));
    return 0;
}
