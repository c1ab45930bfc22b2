#pragma once
// Calls run on the window's thread, posted from any thread: each is a
// message to a message-only window of that thread's own, so it runs after
// what is already queued there, in order, in the program's message loop or
// in any box's modal loop alike. The window is made on that thread when
// prepared, with the main window, so nothing of it delays the name prompt.
#include <windows.h>

#include <functional>

class PostedCalls {
public:
    // Calls are run on the thread that makes this.
    PostedCalls();
    // Calls still queued are dropped, unrun.
    ~PostedCalls();
    PostedCalls(const PostedCalls&) = delete;
    PostedCalls& operator=(const PostedCalls&) = delete;

    // Makes the window, on its thread, before another thread posts; once
    // made, nothing more.
    void prepare();
    // From any thread once prepared, and from its own thread at any time.
    // A call that cannot be queued is dropped.
    void post(std::function<void()> call);

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    const DWORD thread_;
    HWND window_ = nullptr;
};
