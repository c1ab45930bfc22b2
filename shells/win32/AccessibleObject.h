#pragma once
// What a screen reader's MSAA client gets of an element's window: the
// desktop's own object for that kind of control, with the description the
// window tells it and the role of the element. Served
// for WM_GETOBJECT, so that it reads the same under Wine, whose oleacc
// takes no annotations, as on Windows.
#include <windows.h>
#include <oleacc.h>

#include <memory>
#include <string>

namespace accessible {

// Answers a WM_GETOBJECT for an element's window: its object, or 0 to
// leave the request to the desktop. `description` is read at each query,
// so a description told later is what the client reads.
LRESULT answerGetObject(HWND hwnd, WPARAM wParam, LPARAM lParam, std::shared_ptr<const std::wstring> description,
                        long role);

}  // namespace accessible
