#include "shells/win32/SpokenBoxText.h"

#include <commctrl.h>

#include <iterator>
#include <string_view>

#include "shells/win32/AccessibleObject.h"
#include "shells/win32/Text.h"

namespace {

// The innermost box's, on this thread: a box may open over another one.
thread_local SpokenBoxText* innermost = nullptr;

bool isClass(HWND hwnd, const wchar_t* name) {
    wchar_t found[16] = {};
    GetClassNameW(hwnd, found, static_cast<int>(std::size(found)));
    return std::wstring_view(found) == name;
}

}  // namespace

SpokenBoxText::SpokenBoxText(std::wstring shown, std::wstring spoken)
    : shown_(std::move(shown)), spoken_(std::make_shared<const std::wstring>(std::move(spoken))), outer_(innermost) {
    innermost = this;
    if (!outer_) hook_ = SetWindowsHookExW(WH_CBT, watch, nullptr, GetCurrentThreadId());  // one for the thread
}

SpokenBoxText::~SpokenBoxText() {
    if (hook_) UnhookWindowsHookEx(hook_);
    // A control that outlives the box is left to the desktop again.
    for (HWND hwnd : watched_)
        if (IsWindow(hwnd)) RemoveWindowSubclass(hwnd, textProc, reinterpret_cast<UINT_PTR>(this));
    innermost = outer_;
}

// The controls made while a box is the innermost are its own.
LRESULT CALLBACK SpokenBoxText::watch(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && innermost) {
        HWND made = reinterpret_cast<HWND>(wParam);
        HWND parent = reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs->hwndParent;
        SpokenBoxText& box = *innermost;
        if (parent && isClass(parent, L"#32770") && isClass(made, L"Static") &&
            SetWindowSubclass(made, textProc, reinterpret_cast<UINT_PTR>(&box), reinterpret_cast<DWORD_PTR>(&box)))
            box.watched_.push_back(made);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK SpokenBoxText::textProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self) {
    const SpokenBoxText& box = *reinterpret_cast<const SpokenBoxText*>(self);
    if (message == WM_GETOBJECT && windowText(hwnd) == box.shown_)
        if (const LRESULT object = accessible::answerGetObject(hwnd, wParam, lParam, {.name = box.spoken_, .description = nullptr, .role = std::nullopt}))
            return object;
    if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, textProc, id);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}
