#pragma once
// What a screen reader's MSAA client gets of a control's window: the
// desktop's own object for that kind of control, with the name, the
// description and the role the program gives it. Served for WM_GETOBJECT,
// so that it reads the same under Wine, whose oleacc takes no annotations,
// as on Windows.
#include <windows.h>
#include <oleacc.h>

#include <memory>
#include <optional>
#include <string>

#include "window/AccessibleNames.h"

namespace accessible {

// What the program says of the object instead of the desktop: each text
// is read at each query, so one changed later is what the client reads;
// none, or an empty one, and none for the role: the desktop's own.
struct Overrides {
    std::shared_ptr<const std::wstring> name, description;
    std::optional<long> role;
    std::shared_ptr<const std::wstring> value = nullptr;  // a meter's
};

// Answers a WM_GETOBJECT for a control's window: its object, or 0 to
// leave the request to the desktop.
LRESULT answerGetObject(HWND hwnd, WPARAM wParam, LPARAM lParam, const Overrides& overrides);

// MSAA's word for an element's role, given by the program itself: Windows'
// own objects for buttons and labels say theirs, and Wine's do not.
long msaaRole(Role role);

}  // namespace accessible
