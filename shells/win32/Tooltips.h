#pragma once
// The tooltips of the elements that have one, in one tooltip control of
// the window: a button's follows the button's own window; any other's is
// the place where its element stands, moved with it.
#include <windows.h>
#include <commctrl.h>

#include "shells/win32/Elements.h"

class Tooltips {
public:
    Tooltips(HWND window, const Elements& elements);
    Tooltips(const Tooltips&) = delete;
    Tooltips& operator=(const Tooltips&) = delete;

    // Where an element without a window of its own now stands, in device pixels.
    void place(const ShownElement& shown, const RECT& at);

private:
    // The tool of an element's tooltip, as the control knows it.
    TTTOOLINFOW tool(const ShownElement& shown) const;

    HWND window_;
    const Elements& elements_;
    HWND control_ = nullptr;
};
