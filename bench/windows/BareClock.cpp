// A bare Win32 window of the game's size whose one label changes once a
// second, as the game's clock does: the idle cost the game is held to.
#include <windows.h>

#include <cwchar>

namespace {

HWND label = nullptr;
int left = 900;

LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER: {
            wchar_t text[16];
            --left;
            std::swprintf(text, 16, L"00:%02d:%02d", left / 60, left % 60);
            SetWindowTextW(label, text);
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW type{};
    type.lpfnWndProc = proc;
    type.hInstance = instance;
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    type.lpszClassName = L"BareClock";
    RegisterClassW(&type);
    RECT outer{0, 0, 813, 523};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowW(L"BareClock", L"Bare clock", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    label = CreateWindowW(L"STATIC", L"00:15:00", WS_CHILD | WS_VISIBLE, 704, 40, 105, 33, window, nullptr, instance,
                          nullptr);
    ShowWindow(window, SW_SHOW);
    SetTimer(window, 1, 1000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
