#pragma once
// The window's menu bar, made from the table of window/Menu.h: each entry
// that runs something sends the window a WM_COMMAND whose id is
// FirstMenuId + its place in the table.
#include <windows.h>

#include "window/Menu.h"

inline constexpr int FirstMenuId = 1000;

HMENU makeMenuBar();

// The entry of a WM_COMMAND's id; none for an id that is no entry's.
const layout::MenuEntry* menuEntryOf(int id);
