#include "shells/win32/PostedCalls.h"

#include <memory>

namespace {

constexpr wchar_t WindowClass[] = L"QuintavoPostedCalls";
constexpr UINT RunCall = WM_APP + 1;  // lParam: the call, to run and delete

std::unique_ptr<std::function<void()>> callOf(LPARAM lParam) {
    return std::unique_ptr<std::function<void()>>(reinterpret_cast<std::function<void()>*>(lParam));
}

}  // namespace

PostedCalls::PostedCalls() : thread_(GetCurrentThreadId()) {}

PostedCalls::~PostedCalls() {
    if (!window_) return;
    MSG message;
    while (PeekMessageW(&message, window_, RunCall, RunCall, PM_REMOVE)) callOf(message.lParam);
    DestroyWindow(window_);
}

void PostedCalls::prepare() {
    if (window_ || GetCurrentThreadId() != thread_) return;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW calls{};
    calls.cbSize = sizeof calls;
    calls.lpfnWndProc = windowProc;
    calls.hInstance = instance;
    calls.lpszClassName = WindowClass;
    RegisterClassExW(&calls);
    window_ = CreateWindowExW(0, WindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
}

void PostedCalls::post(std::function<void()> call) {
    if (!window_) prepare();
    auto queued = std::make_unique<std::function<void()>>(std::move(call));
    if (window_ && PostMessageW(window_, RunCall, 0, reinterpret_cast<LPARAM>(queued.get()))) queued.release();
}

LRESULT CALLBACK PostedCalls::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RunCall) {
        if (const auto call = callOf(lParam); *call) (*call)();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
