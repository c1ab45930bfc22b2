// Prints, for the first window with the given title, where its client area
// lies inside its outer window and how large it is, "X Y WIDTH HEIGHT", in
// pixels: the end-to-end test clicks the game through the X window that
// Wine draws, frame, title bar and menu bar included.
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
    RECT client{};
    GetClientRect(window, &client);
    std::printf("%ld %ld %ld %ld\n", origin.x - outer.left, origin.y - outer.top, client.right, client.bottom);
    return 0;
}
