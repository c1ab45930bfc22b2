// A bare Win32 name prompt, to measure the game's start against: the same
// dialog (a line of text, a field, OK and Annulla) from a template in memory,
// in a program that does nothing else.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// A dialog template with its items, each aligned as the template format asks.
class Template {
public:
    void word(std::uint16_t w) { bytes_.push_back(w); }
    void text(const wchar_t* s) {
        do word(static_cast<std::uint16_t>(*s)); while (*s++);
    }
    void align() {
        if (bytes_.size() % 2) word(0);
    }
    void dword(DWORD d) {
        word(LOWORD(d));
        word(HIWORD(d));
    }
    void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD kind, const wchar_t* caption) {
        align();
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        for (int v : {x, y, cx, cy}) word(static_cast<std::uint16_t>(v));
        word(id);
        word(0xFFFF);
        word(kind);
        text(caption);
        word(0);
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    std::vector<std::uint16_t> bytes_;
};

INT_PTR CALLBACK proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    Template t;
    t.dword(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.dword(0);
    t.word(4);  // items
    for (int v : {0, 0, 220, 66}) t.word(static_cast<std::uint16_t>(v));
    t.word(0);  // no menu
    t.word(0);  // the dialog class
    t.text(L"Quintavo");
    t.word(8);
    t.text(L"MS Shell Dlg");
    t.item(SS_LEFT, 7, 7, 206, 10, 101, 0x0082, L"Come ti chiami?");
    t.item(ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 7, 20, 206, 14, 102, 0x0081, L"");
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 109, 44, 50, 14, IDOK, 0x0080, L"OK");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 163, 44, 50, 14, IDCANCEL, 0x0080, L"Annulla");
    return static_cast<int>(DialogBoxIndirectParamW(instance, t.get(), nullptr, proc, 0));
}
