#pragma once
// The window's menu bar, made from the table of window/Menu.h: each entry
// that runs something sends the window a WM_COMMAND whose id is
// FirstMenuId + its place in the table; a checkable entry shows its check
// mark (MF_CHECKED) while it is on.
#include <windows.h>

#include "window/Menu.h"

inline constexpr int FirstMenuId = 1000;

HMENU makeMenuBar();

// Checks or unchecks an entry of the window's menu bar.
void checkMenuEntry(HWND window, std::string_view entry, bool on);

// The entry of a WM_COMMAND's id; none for an id that is no entry's.
const layout::MenuEntry* menuEntryOf(int id);
