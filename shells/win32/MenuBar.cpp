#include "shells/win32/MenuBar.h"

#include <iterator>
#include <map>
#include <string>

#include "shells/win32/Text.h"

HMENU makeMenuBar() {
    HMENU bar = CreateMenu();
    std::map<std::string_view, HMENU> lists;
    for (std::size_t i = 0; i < std::size(layout::Menu); ++i) {
        const layout::MenuEntry& entry = layout::Menu[i];
        const std::wstring caption = wide(entry.caption);
        HMENU into = entry.parent.empty() ? bar : lists.at(entry.parent);
        if (layout::opensList(entry)) {
            HMENU list = CreatePopupMenu();
            lists[entry.name] = list;
            AppendMenuW(into, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(list), caption.c_str());
        } else {
            AppendMenuW(into, MF_STRING, static_cast<UINT_PTR>(FirstMenuId + static_cast<int>(i)), caption.c_str());
        }
    }
    return bar;
}

void checkMenuEntry(HWND window, std::string_view entry, bool on) {
    for (std::size_t i = 0; i < std::size(layout::Menu); ++i)
        if (layout::Menu[i].name == entry && layout::Menu[i].checkable)
            CheckMenuItem(GetMenu(window), static_cast<UINT>(FirstMenuId + static_cast<int>(i)),
                          MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

const layout::MenuEntry* menuEntryOf(int id) {
    const int place = id - FirstMenuId;
    return place >= 0 && place < static_cast<int>(std::size(layout::Menu)) ? &layout::Menu[place] : nullptr;
}
