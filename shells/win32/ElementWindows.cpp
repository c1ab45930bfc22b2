#include "shells/win32/ElementWindows.h"

#include <commctrl.h>

#include "shells/win32/AccessibleObject.h"
#include "shells/win32/Text.h"
#include "window/AccessibleNames.h"
#include "window/Focus.h"

using layout::Element;
using layout::Kind;

namespace {

// A picture box's or the meter's: the painter paints it.
constexpr wchar_t OwnClass[] = L"QuintavoPictureBox";
constexpr int FirstElementId = 100;  // an element's window: FirstElementId + its place in the list
constexpr UINT_PTR PressedTimer = 1;  // a button's own, while it shows pressed

}  // namespace

ElementWindows::ElementWindows(HWND window, Elements& elements, Painter& painter, FocusArrived focusArrived)
    : elements_(elements), painter_(painter), focusArrived_(std::move(focusArrived)) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW box{};
    box.cbSize = sizeof box;
    box.lpfnWndProc = ownWindowProc;
    box.hInstance = instance;
    box.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    box.lpszClassName = OwnClass;
    RegisterClassExW(&box);

    for (ShownElement& shown : elements.all()) {
        const Element& e = *shown.element;
        if (shown.staff || !accessible::inTree(e)) continue;
        const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(FirstElementId + static_cast<int>(elements.placeOf(shown))));
        if (e.kind == Kind::Label)
            shown.hwnd = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0, 0, 0, 0, window, id,
                                         instance, nullptr);
        if (e.kind == Kind::Button) {
            shown.hwnd = CreateWindowExW(0, L"BUTTON", wide(e.caption).c_str(),
                                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BS_OWNERDRAW, 0, 0, 0, 0,
                                         window, id, instance, nullptr);
            SetWindowSubclass(shown.hwnd, buttonProc, 0, 0);
        }
        if (e.kind == Kind::PictureBox || e.kind == Kind::Meter)
            shown.hwnd = CreateWindowExW(0, OwnClass, L"",
                                         WS_CHILD | (shown.visible ? WS_VISIBLE : 0) | WS_CLIPSIBLINGS |
                                             (focus::takesFocus(e) ? WS_TABSTOP : 0),
                                         0, 0, 0, 0, window, id, instance, &painter);
        if (shown.hwnd) SetWindowSubclass(shown.hwnd, elementProc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    // Labels at the bottom of the stack, then the buttons and picture boxes from the bottom up.
    for (bool labels : {true, false})
        for (const ShownElement& shown : elements.all())
            if (shown.hwnd && (shown.element->kind == Kind::Label) == labels)
                SetWindowPos(shown.hwnd, labels ? HWND_BOTTOM : HWND_TOP, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CALLBACK ElementWindows::ownWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* painter = reinterpret_cast<Painter*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (painter && message == WM_PAINT) {
        painter->paintOwnWindow(hwnd);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) InvalidateRect(hwnd, nullptr, FALSE);
    // A picture box that is a Tab stop takes the focus when clicked, as any control.
    if (message == WM_LBUTTONDOWN && (GetWindowLongW(hwnd, GWL_STYLE) & WS_TABSTOP)) SetFocus(hwnd);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A second click in quick succession is a click like the first, not a double
// click. A pointer passing over a button that is not being pressed is none of
// its business: the buttons draw no hover look, and the desktop's tracking of
// the pointer for one costs Wine a poll many times a second while it rests there.
LRESULT CALLBACK ElementWindows::buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
    if (message == WM_MOUSEMOVE && GetCapture() != hwnd) return 0;
    if (message == WM_TIMER && wParam == PressedTimer) {
        KillTimer(hwnd, PressedTimer);
        // Unless the player is pressing it meanwhile.
        if (GetCapture() != hwnd) SendMessageW(hwnd, BM_SETSTATE, FALSE, 0);
        return 0;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

void ElementWindows::showPressed(HWND button) {
    if (!button) return;
    SendMessageW(button, BM_SETSTATE, TRUE, 0);
    SetTimer(button, PressedTimer, layout::HeardKeyPressedMs, nullptr);
}

LRESULT CALLBACK ElementWindows::elementProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR windows) {
    const ElementWindows& self = *reinterpret_cast<const ElementWindows*>(windows);
    if (message == WM_SETFOCUS)
        if (const ShownElement* shown = self.elements_.of(hwnd)) self.focusArrived_(*shown);
    if (message == WM_ERASEBKGND && self.painter_.eraseToFirstFrame(hwnd, reinterpret_cast<HDC>(wParam))) return 1;
    if (message == WM_GETOBJECT)
        if (const ShownElement* shown = self.elements_.of(hwnd)) {
            const accessible::Overrides overrides{.name = nullptr,
                                                  .description = shown->description,
                                                  .role = accessible::msaaRole(accessible::roleOf(*shown->element)),
                                                  .value = shown->element->kind == Kind::Meter ? shown->value : nullptr};
            if (const LRESULT object = accessible::answerGetObject(hwnd, wParam, lParam, overrides)) return object;
        }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}
