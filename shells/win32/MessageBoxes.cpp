#include "shells/win32/MessageBoxes.h"

#include <optional>

#include "game/RuntimeText.h"
#include "shells/win32/DeviceContexts.h"
#include "shells/win32/SpokenBoxText.h"
#include "shells/win32/Text.h"
#include "window/BoxText.h"

namespace {

int opened = 0;

// Beside its text a box has its title bar, margins, the icon and a row
// with its button; kept free of the room the text may take.
constexpr int BoxChromeHeight = 140;

int textHeight(HDC dc, const std::wstring& text, int width) {
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL);
    return r.bottom - r.top;
}

// The first and last characters of `text`, `kept` of them in all, around "…".
std::string shortenedInTheMiddle(const std::string& text, const std::vector<std::size_t>& starts, std::size_t kept) {
    const std::size_t characters = starts.size() - 1;
    if (kept >= characters) return text;
    const auto [head, tail] = boxtext::keptOf(kept);
    return text.substr(0, starts[head]) + "\u2026" + text.substr(starts[characters - tail]);
}

// Desktops wrap a box's text at a fifth of the screen's width or wider: a
// text that fits so narrow fits any box. Kept whole while it fits `room`,
// else as many characters as fit it.
std::string fitted(const std::string& text, const MemoryDC& dc, int textWidth, int room) {
    if (textHeight(dc, wide(text), textWidth) <= room) return text;
    const std::vector<std::size_t> starts = quintavo::characterStarts(text);
    return shortenedInTheMiddle(text, starts, boxtext::mostThatFit(starts.size() - 1, [&](std::size_t kept) {
                                    return textHeight(dc, wide(shortenedInTheMiddle(text, starts, kept)), textWidth) <= room;
                                }));
}

}  // namespace

std::string fittedBoxText(const std::string& text, int width, int height, UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const std::string shown = fitted(text, MemoryDC(nullptr, font), width / 5,
                                     height - MulDiv(BoxChromeHeight, static_cast<int>(dpi), 96));
    DeleteObject(font);
    return shown;
}

int boxesOpened() { return opened; }

void showMessageBox(HWND owner, const std::string& text, const std::string& spoken, const std::string& title,
                    bool warning) {
    ++opened;
    HMONITOR screen = MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(screen, &monitor);
    const RECT& work = monitor.rcWork;
    const UINT dpi = owner ? GetDpiForWindow(owner) : GetDpiForSystem();
    const std::string shown = fittedBoxText(text, work.right - work.left, work.bottom - work.top, dpi);
    std::optional<SpokenBoxText> said;
    if (shown == text && spoken != text) said.emplace(wide(shown), wide(spoken));
    // Before the main window shows, no window of the program takes a click while the box is open.
    const UINT modality = owner ? MB_APPLMODAL : MB_TASKMODAL;
    MessageBoxW(owner, wide(shown).c_str(), wide(title).c_str(),
                MB_OK | modality | MB_SETFOREGROUND | (warning ? MB_ICONWARNING : 0));
}
