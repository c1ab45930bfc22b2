// The Win32 window, in parts. This file holds the window itself and its
// procedure, in five divisions, in this order:
//
//   building      the window's class and the window, made hidden, with its
//                 element windows, menu bar, tooltips and notices
//   density       the window, its client area and every element window
//                 placed at the screen's density, again when it changes
//   the Shell     the state the game gives the elements (window::Shell),
//                 what a screen reader is told, and the window shown
//   keys          the window's own keys, before the focused control's
//   procedure     the window's messages: paints, clicks, menu commands,
//                 ticks, pointers, size, density, activation, close
//
// Its parts, each in files of its own:
//
//   Elements          every element with the state the game gave it and
//                     its own window, if any; the screen's density
//   ElementWindows    the element windows, in the layout's stacking order,
//                     and their procedures
//   Painter           all that the window draws: the ground, the labels,
//                     the buttons, the staff and the first frame, with the
//                     pictures (PictureFiles) and fonts (Fonts) at its density
//   DeviceContexts    the DCs the painter draws on, each given back by its
//                     owner: the only place that makes one
//   MenuBar           the menu bar and the commands of its entries
//   MenuAccessibility what an MSAA client reads of the menu, where the
//                     desktop tells nothing of it (Wine)
//   Tooltips          the tooltips of the elements that have one
//   AccessibleObject  what an MSAA client reads of an element's window
//   Notices           the live region that says the notices
#include "shells/win32/MainWindow.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "shells/win32/MenuBar.h"
#include "shells/win32/Text.h"
#include "window/TileBackground.h"

using layout::Element;
using layout::Kind;

namespace {

constexpr wchar_t WindowClass[] = L"QuintavoForm1";
constexpr UINT_PTR Timer1Id = 1;
constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

void registerClass(HINSTANCE instance, WNDPROC window) {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = window;
    form.hInstance = instance;
    form.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    form.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), 0));
    form.lpszClassName = WindowClass;
    RegisterClassExW(&form);
}

}  // namespace

// --- building ---

MainWindow::MainWindow(window::Controller& controller) : controller_(controller) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    registerClass(instance, windowProc);
    arrowPointer_ = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW, the desktop's own
    hwnd_ = CreateWindowExW(0, WindowClass, wide(layout::WindowCaption).c_str(), FormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
    if (!hwnd_) throw std::runtime_error("the main window could not be made");
    density_.dpi = static_cast<int>(GetDpiForWindow(hwnd_));
    painter_ = std::make_unique<Painter>(hwnd_, elements_);
    elementWindows_ = std::make_unique<ElementWindows>(hwnd_, elements_, *painter_, [this](const ShownElement& shown) {
        if (const auto control = controlOf(shown.hwnd)) controller_.focusArrived(*control);
    });
    SetMenu(hwnd_, makeMenuBar());
    menus_ = std::make_unique<MenuAccessibility>(hwnd_);
    tooltips_ = std::make_unique<Tooltips>(hwnd_, elements_);
    for (ShownElement& shown : elements_.all())
        if (shown.element->kind == Kind::Label) shown.designedWidth = painter_->captionWidth(shown, shown.caption);
    notices_ = std::make_unique<Notices>(hwnd_);
    placeAll();
    setTimer1Enabled(true);  // on from the start; the run's start stops it until the clock is armed
}

MainWindow::~MainWindow() {
    notices_.reset();  // its annotation off, before its window goes with the main one
    if (hwnd_) DestroyWindow(hwnd_);
}

// --- density ---

void MainWindow::placeAll() {
    painter_->setDensity(density_);
    // The client area at the window's density, under the menu bar, which a
    // narrow screen may fold onto two lines.
    const int clientHeight = density_.device(layout::px(layout::ClientHeight));
    RECT outer{0, 0, density_.device(layout::px(layout::ClientWidth)), clientHeight};
    AdjustWindowRectExForDpi(&outer, FormStyle, TRUE, 0, static_cast<UINT>(density_.dpi));
    outerSize_ = {outer.right - outer.left, outer.bottom - outer.top};
    SetWindowPos(hwnd_, nullptr, 0, 0, outerSize_.cx, outerSize_.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(hwnd_, &client);
    if (const int missing = clientHeight - client.bottom; missing != 0) {
        outerSize_.cy += missing;
        SetWindowPos(hwnd_, nullptr, 0, 0, outerSize_.cx, outerSize_.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const ShownElement& shown : elements_.all()) {
        const RECT r = density_.device(shown.rect);
        tooltips_->place(shown, r);
        if (!shown.hwnd) continue;
        SetWindowPos(shown.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (shown.element->kind == Kind::Button || shown.element->kind == Kind::Label)
            SendMessageW(shown.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(painter_->font(shown.element->font)), FALSE);
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// --- the Shell ---

HWND MainWindow::element(std::string_view name, int index) const { return elements_.at(name, index).hwnd; }

RECT MainWindow::place(std::string_view name, int index) const { return deviceRect(elements_.at(name, index), density_); }

void MainWindow::setEnabled(const Element& e, bool on) {
    ShownElement& shown = elements_.at(e);
    if (shown.enabled == on) return;
    shown.enabled = on;
    if (shown.hwnd) EnableWindow(shown.hwnd, on);
}

bool MainWindow::enabled(const Element& e) const { return elements_.at(e).enabled; }

void MainWindow::setVisible(const Element& e, bool on) {
    ShownElement& shown = elements_.at(e);
    if (shown.visible == on) return;
    shown.visible = on;
    if (shown.hwnd) ShowWindow(shown.hwnd, on ? SW_SHOWNA : SW_HIDE);
    if (shown.staff) InvalidateRect(element("Picture2"), nullptr, FALSE);
    else if (!shown.hwnd) {
        painter_->groundChanged();
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

bool MainWindow::visible(const Element& e) const { return elements_.at(e).visible; }

void MainWindow::setFace(const Element& e, layout::Rgb c) {
    ShownElement& shown = elements_.at(e);
    shown.face = c;
    if (shown.hwnd) InvalidateRect(shown.hwnd, nullptr, FALSE);
}

layout::Rgb MainWindow::face(std::string_view name) const { return elements_.at(name).face.value_or(layout::Rgb{}); }

void MainWindow::setCaption(const Element& e, const std::string& text) {
    ShownElement& shown = elements_.at(e);
    if (shown.caption == text) return;
    const RECT before = density_.device(shown.rect);
    shown.caption = text;
    // Only a label sized to its text is measured: the clock changes every second.
    if (e.flags & layout::AutoSize)
        shown.rect = layout::grownRect(e, painter_->captionWidth(shown, text), shown.designedWidth);
    redrawCaption(shown, before);
}

// A label whose caption changed, and which stood at `before`.
void MainWindow::redrawCaption(const ShownElement& shown, const RECT& before) {
    const RECT after = density_.device(shown.rect);
    const bool moved = !EqualRect(&before, &after);
    if (shown.hwnd) {
        if (moved)
            SetWindowPos(shown.hwnd, nullptr, after.left, after.top, after.right - after.left, after.bottom - after.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(shown.hwnd, nullptr, FALSE);
        // What showed through where the label stood before.
        if (moved) InvalidateRect(hwnd_, &before, FALSE);
    } else {
        painter_->groundChanged();
        RECT both{};
        UnionRect(&both, &before, &after);
        InvalidateRect(hwnd_, &both, FALSE);
        // The labels over the surface show it through.
        for (const ShownElement& over : elements_.all())
            if (over.hwnd && over.element->kind == Kind::Label) InvalidateRect(over.hwnd, nullptr, FALSE);
    }
    tooltips_->place(shown, after);
}

std::string MainWindow::caption(const Element& e) const { return elements_.at(e).caption; }

std::string MainWindow::accessibleName(std::string_view name, int index) const {
    const ShownElement& shown = elements_.at(name, index);
    return shown.hwnd ? utf8(windowText(shown.hwnd)) : std::string();
}

std::string MainWindow::accessibleDescription(std::string_view name, int index) const {
    return utf8(*elements_.at(name, index).description);
}

// A screen reader reads an element's window text as its name.
void MainWindow::setAccessibleText(const Element& e, const window::AccessibleText& text) {
    ShownElement& shown = elements_.at(e);
    if (text.name && shown.hwnd) SetWindowTextW(shown.hwnd, wide(*text.name).c_str());
    if (text.description && *shown.description != wide(*text.description)) {
        *shown.description = wide(*text.description);
        if (shown.hwnd) NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, shown.hwnd, OBJID_CLIENT, CHILDID_SELF);
    }
}

void MainWindow::say(const std::string& notice) { notices_->say(wide(notice)); }

void MainWindow::tileBackground() {
    RECT outer{};
    GetWindowRect(hwnd_, &outer);
    // In twips at the designed density, as the layout reckons.
    const layout::Twips window{MulDiv(outer.right - outer.left, 96, density_.dpi) * layout::TwipsPerPixel,
                               MulDiv(outer.bottom - outer.top, 96, density_.dpi) * layout::TwipsPerPixel};
    const ShownElement& box = elements_.at("Picture1");
    const layout::Twips picture{box.rect.width * layout::TwipsPerPixel, box.rect.height * layout::TwipsPerPixel};
    for (layout::Twips corner : layout::tilePositions(window, picture))
        painter_->paintPicture(*box.element->picture, layout::px(corner.x), layout::px(corner.y));
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void MainWindow::setTimer1Enabled(bool on) {
    if (on && !timerOn_) SetTimer(hwnd_, Timer1Id, events::Timer1Interval, nullptr);
    if (!on && timerOn_) KillTimer(hwnd_, Timer1Id);
    timerOn_ = on;
}

// Drawn again only when the level fills another pixel; read at each query.
void MainWindow::setLevel(const Element& e, double level) {
    ShownElement& meter = elements_.at(e);
    *meter.value = std::to_wstring(std::lround(level * 100)) + L"%";
    const bool redraw = painter_->meterFill(meter, level) != painter_->meterFill(meter, meter.level);
    meter.level = level;
    if (redraw && meter.hwnd) InvalidateRect(meter.hwnd, nullptr, FALSE);
}

void MainWindow::showPressed(const Element& e) { ElementWindows::showPressed(element(e.name, e.index)); }

void MainWindow::setChecked(std::string_view entry, bool on) { checkMenuEntry(hwnd_, entry, on); }

void MainWindow::showWindow() {
    RECT outer{};
    GetWindowRect(hwnd_, &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + std::max(0L, (work.bottom - work.top - height) / 2), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Wine puts the window on the screen while ShowWindow runs, before the
    // paints that follow it, and erases the controls one by one meanwhile.
    // So the whole window is drawn beforehand, and each erase while it shows
    // puts back its part of that frame: the window's own, the first, over
    // its controls too. Then it is painted, the controls too, before it is
    // made the active window: no moment of an unpainted window.
    painter_->drawFirstFrame();
    SetWindowLongW(hwnd_, GWL_STYLE, GetWindowLongW(hwnd_, GWL_STYLE) & ~WS_CLIPCHILDREN);
    ShowWindow(hwnd_, SW_SHOWNA);
    SetWindowLongW(hwnd_, GWL_STYLE, GetWindowLongW(hwnd_, GWL_STYLE) | WS_CLIPCHILDREN);
    painter_->dropFirstFrame();
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    SetForegroundWindow(hwnd_);
}

std::optional<focus::Control> MainWindow::controlOf(HWND hwnd) const {
    const ShownElement* shown = elements_.of(hwnd);
    if (!shown || shown->staff) return std::nullopt;
    return focus::Control{shown->element->name, shown->element->index};
}

// The window draws the focus whatever moved it.
void MainWindow::setFocus(const focus::Control& control, bool) { SetFocus(element(control.element, control.index)); }

// --- keys ---

bool MainWindow::handleKey(const MSG& message) {
    // With Alt held a key comes as a system key.
    if ((message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) ||
        (message.hwnd != hwnd_ && GetParent(message.hwnd) != hwnd_))
        return false;
    const auto down = [](int key) { return GetKeyState(key) < 0; };
    const window::Modifiers modifiers{.shift = down(VK_SHIFT),
                                      .control = down(VK_CONTROL),
                                      .alt = down(VK_MENU),
                                      .logo = down(VK_LWIN) || down(VK_RWIN)};
    const bool repeat = (message.lParam >> 30) & 1;  // the key was already down: the keyboard's repeat
    const auto forward = [&](window::Key key) { return controller_.key(key, modifiers, repeat); };
    switch (message.wParam) {
        case VK_TAB: return forward(window::Key::Tab);
        case VK_LEFT: return forward(window::Key::Left);
        case VK_RIGHT: return forward(window::Key::Right);
        case VK_RETURN: return forward(window::Key::Enter);
        default: return false;
    }
}

// --- procedure ---

LRESULT CALLBACK MainWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Until its painter is made the window is still being made, and hidden.
    return self && self->painter_ ? self->onMessage(message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT MainWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: painter_->paintWindow(); return 0;
        case WM_ERASEBKGND: painter_->eraseToFirstFrame(hwnd_, reinterpret_cast<HDC>(wParam)); return 1;
        case WM_DRAWITEM: painter_->drawControl(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
        case WM_COMMAND: {
            if (const layout::MenuEntry* entry = menuEntryOf(LOWORD(wParam)); lParam == 0 && entry) {
                controller_.handle(events::Source::MenuClick, entry->name);
                return 0;
            }
            if (HIWORD(wParam) == BN_CLICKED)
                if (const ShownElement* button = elements_.of(reinterpret_cast<HWND>(lParam));
                    button && button->element->kind == Kind::Button)
                    controller_.handle(events::Source::Click, button->element->name, button->element->index);
            return 0;
        }
        case WM_TIMER:
            if (wParam == Timer1Id) controller_.handle(events::Source::Tick, events::Timer1);
            return 0;
        case WM_MENUSELECT: menus_->selected(reinterpret_cast<HMENU>(lParam), LOWORD(wParam), HIWORD(wParam)); break;
        case WM_GETOBJECT:
            if (const LRESULT object = menus_->answer(wParam, lParam)) return object;
            break;
        case WM_SETCURSOR: {
            if (LOWORD(lParam) != HTCLIENT) break;
            const ShownElement* under = elements_.of(reinterpret_cast<HWND>(wParam));
            HCURSOR shown = nullptr;
            if (!under || under->element->kind == Kind::Label)
                shown = painter_->cursor(layout::WindowPointer);
            else if (under->element->pointer)
                shown = painter_->cursor(*under->element->pointer);
            else
                shown = arrowPointer_;
            // Setting the pointer it already has would make Wine build it anew, every time it asks.
            if (GetCursor() != shown) SetCursor(shown);
            return TRUE;
        }
        case WM_GETMINMAXINFO: {
            // The player cannot resize it; maximised, it keeps its size; on
            // a screen too small for it, it is as large all the same.
            if (outerSize_.cx > 0) {
                auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
                limits->ptMaxSize = limits->ptMaxTrackSize = limits->ptMinTrackSize = {outerSize_.cx, outerSize_.cy};
            }
            return 0;
        }
        case WM_DPICHANGED: {
            density_.dpi = HIWORD(wParam);
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            placeAll();
            return 0;
        }
        case WM_ACTIVATE:
            // Active again, after a box: the focus goes back to the control
            // that had it, not to the window itself, which would leave a
            // screen reader on no control at all.
            if (const auto last = controller_.focused(); LOWORD(wParam) != WA_INACTIVE && last)
                if (HWND control = element(last->element, last->index);
                    control && IsWindowEnabled(control) && IsWindowVisible(control)) {
                    SetFocus(control);
                    return 0;
                }
            break;
        case WM_CLOSE:
            if (onClose) onClose();
            return 0;
        default: break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
