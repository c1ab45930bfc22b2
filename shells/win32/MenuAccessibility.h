#pragma once
// What an MSAA client reads of the window's menu bar and its lists where
// the desktop's oleacc has no objects for menus, as Wine's has none and
// tells nothing of a menu being walked: the program serves them itself, as
// Windows' own read: the bar (ROLE_SYSTEM_MENUBAR), each entry a menu item
// with its caption, its check mark as STATE_SYSTEM_CHECKED, its list (a
// ROLE_SYSTEM_MENUPOPUP) as its child; and as the player walks the menu, the
// entry selected is told as the focus, on the bar or on the list's own
// window, as Windows tells it. Where the desktop has them (Windows), it is
// all left to the desktop.
#include <windows.h>

#include <optional>

class MenuAccessibility {
public:
    explicit MenuAccessibility(HWND window) : window_(window) {}
    MenuAccessibility(const MenuAccessibility&) = delete;
    MenuAccessibility& operator=(const MenuAccessibility&) = delete;

    // The window's WM_GETOBJECT: the bar's object, or 0 to leave it to the desktop.
    LRESULT answer(WPARAM wParam, LPARAM lParam);
    // The window's WM_MENUSELECT: `menu` now has `item` selected (a
    // position for an entry that opens a list, else a command id).
    void selected(HMENU menu, UINT item, UINT flags);

private:
    bool desktopServes();
    static LRESULT CALLBACK listProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR owner);

    HWND window_;
    std::optional<bool> desktopServes_;  // asked once, when first needed
};
