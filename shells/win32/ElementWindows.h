#pragma once
// The windows of the elements a screen reader reads, made in the layout's
// stacking order, and their procedures: an owner-drawn static for a label,
// an owner-drawn button for a button, a window of the program's own class
// for a picture box or the meter. Each reports the focus arriving, puts
// back the first frame where the desktop erases it, and gives an MSAA
// client its element's object. An element left out of the screen reader's
// tree has none, so that no reader's walk meets it: the window draws it.
#include <windows.h>

#include <functional>

#include "shells/win32/Elements.h"
#include "shells/win32/Painter.h"

class ElementWindows {
public:
    using FocusArrived = std::function<void(const ShownElement& shown)>;

    // Each window made a child of `window`, and kept in its element.
    ElementWindows(HWND window, Elements& elements, Painter& painter, FocusArrived focusArrived);
    ElementWindows(const ElementWindows&) = delete;
    ElementWindows& operator=(const ElementWindows&) = delete;

    // Shows a button pressed for layout::HeardKeyPressedMs, as a click does,
    // and a reader reads it (BM_SETSTATE).
    static void showPressed(HWND button);

private:
    static LRESULT CALLBACK ownWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);
    static LRESULT CALLBACK elementProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR windows);

    Elements& elements_;
    Painter& painter_;
    FocusArrived focusArrived_;
};
