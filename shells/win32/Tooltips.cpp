#include "shells/win32/Tooltips.h"

#include <string>

#include "shells/win32/Text.h"

Tooltips::Tooltips(HWND window, const Elements& elements) : window_(window), elements_(elements) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    control_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0,
                               0, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    for (const ShownElement& shown : elements.all()) {
        if (shown.element->tooltip.empty()) continue;
        std::wstring text = wide(shown.element->tooltip);
        TTTOOLINFOW added = tool(shown);
        added.lpszText = text.data();
        SendMessageW(control_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&added));
    }
}

TTTOOLINFOW Tooltips::tool(const ShownElement& shown) const {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = elements_.placeOf(shown);
    if (shown.element->kind == layout::Kind::Button) {
        // The pointer over a button is the button's own.
        tool.uFlags |= TTF_IDISHWND;
        tool.uId = reinterpret_cast<UINT_PTR>(shown.hwnd);
    }
    return tool;
}

void Tooltips::place(const ShownElement& shown, const RECT& at) {
    if (shown.element->tooltip.empty() || shown.element->kind == layout::Kind::Button) return;
    TTTOOLINFOW moved = tool(shown);
    moved.rect = at;
    SendMessageW(control_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&moved));
}
