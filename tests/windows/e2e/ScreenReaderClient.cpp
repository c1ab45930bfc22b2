// A screen reader's ears, as NVDA listens on Windows: a WinEvent hook out of
// context, in a process of its own, that reads each event's object through
// MSAA and writes a line for it to the file it is given, until it is ended:
//   focus|live|name|description <TAB> role <TAB> name <TAB> description
// and for a menu item that is checked, as a reader says it, <TAB> checked.
// With --where, the reader's "where am I": the control that has the focus in
// the foreground window, read through MSAA, in the same form. With --box,
// its "read the window" of a box in the foreground: its title and each of
// its texts, as NVDA reads a box's text, through MSAA:
//   box <TAB> title <TAB> text <TAB> text ...
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <string>

#include "shells/win32/Text.h"

namespace {

FILE* out = nullptr;

std::string text(IAccessible* object, const VARIANT& child, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    BSTR read = nullptr;
    std::string result;
    if (SUCCEEDED((object->*get)(child, &read)) && read) result = utf8(read);
    SysFreeString(read);
    return result;
}

void CALLBACK heard(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG objectId, LONG childId, DWORD, DWORD) {
    const char* kind = event == EVENT_OBJECT_FOCUS                ? "focus"
                       : event == EVENT_OBJECT_LIVEREGIONCHANGED  ? "live"
                       : event == EVENT_OBJECT_NAMECHANGE         ? "name"
                       : event == EVENT_OBJECT_DESCRIPTIONCHANGE  ? "description"
                                                                  : nullptr;
    if (!kind || !hwnd) return;
    IAccessible* object = nullptr;
    VARIANT child{};
    if (FAILED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(objectId), static_cast<DWORD>(childId), &object, &child)))
        return;
    VARIANT role{}, state{};
    object->get_accRole(child, &role);
    object->get_accState(child, &state);
    const bool checked = role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_MENUITEM && state.vt == VT_I4 &&
                         (state.lVal & STATE_SYSTEM_CHECKED);
    std::fprintf(out, "%s\t%ld\t%s\t%s%s\n", kind, role.vt == VT_I4 ? role.lVal : 0L,
                 text(object, child, &IAccessible::get_accName).c_str(),
                 text(object, child, &IAccessible::get_accDescription).c_str(), checked ? "\tchecked" : "");
    std::fflush(out);
    VariantClear(&child);
    object->Release();
}

void where() {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    HWND foreground = GetForegroundWindow();
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &thread) || !thread.hwndFocus) return;
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(thread.hwndFocus, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))))
        return;
    VARIANT self{}, role{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    object->get_accRole(self, &role);
    std::fprintf(out, "where\t%ld\t%s\t%s\n", role.vt == VT_I4 ? role.lVal : 0L,
                 text(object, self, &IAccessible::get_accName).c_str(),
                 text(object, self, &IAccessible::get_accDescription).c_str());
    object->Release();
}

// The texts of the foreground box: each static control's MSAA name. A
// reader tells a box's texts by their controls' class, as NVDA does: Wine's
// objects for them give them no role of their own.
void box() {
    HWND foreground = GetForegroundWindow();
    std::string line = "box\t" + utf8(windowText(foreground));
    for (HWND child = GetWindow(foreground, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t kind[16] = {};
        GetClassNameW(child, kind, 16);
        IAccessible* object = nullptr;
        if (std::wstring(kind) != L"Static" ||
            FAILED(AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&object))))
            continue;
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        if (const std::string name = text(object, self, &IAccessible::get_accName); !name.empty()) line += "\t" + name;
        object->Release();
    }
    std::fprintf(out, "%s\n", line.c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (argc == 2 && std::wstring(argv[1]) == L"--where") {
        out = stdout;
        where();
        return 0;
    }
    if (argc == 2 && std::wstring(argv[1]) == L"--box") {
        out = stdout;
        box();
        return 0;
    }
    if (argc < 2 || !(out = _wfopen(argv[1], L"w"))) return 2;
    SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, heard, 0, 0,
                    WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    std::fprintf(out, "listening\t0\t\t\n");
    std::fflush(out);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
