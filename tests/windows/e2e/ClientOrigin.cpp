// Prints, for the first window with the given title, where its client area
// lies inside its outer window, "X Y", then the middle of each entry of its
// menu bar, one "X Y" a line, all in pixels from the outer window's corner:
// the end-to-end test clicks the game through the X window that Wine draws,
// frame, title bar and menu bar included.
//
// usage: client_origin TITLE
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) return 1;
    RECT outer{};
    GetWindowRect(window, &outer);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::printf("%ld %ld\n", origin.x - outer.left, origin.y - outer.top);
    HMENU bar = GetMenu(window);
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
        RECT item{};
        if (GetMenuItemRect(window, bar, static_cast<UINT>(i), &item))
            std::printf("%ld %ld\n", (item.left + item.right) / 2 - outer.left, (item.top + item.bottom) / 2 - outer.top);
    }
    return 0;
}
