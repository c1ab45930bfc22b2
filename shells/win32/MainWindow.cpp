#include "shells/win32/MainWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "shells/win32/AccessibleObject.h"
#include "shells/win32/Fonts.h"
#include "shells/win32/MessageBoxes.h"
#include "shells/win32/Text.h"
#include "window/AccessibleNames.h"
#include "window/Menu.h"
#include "window/TileBackground.h"

using layout::Element;
using layout::Kind;
using layout::keyOf;

namespace {

constexpr wchar_t WindowClass[] = L"QuintavoForm1";
constexpr wchar_t BoxClass[] = L"QuintavoPictureBox";
constexpr UINT_PTR Timer1Id = 1;
constexpr int FirstItemId = 100;   // an element's window: FirstItemId + its place in the list
constexpr int FirstMenuId = 1000;  // a menu entry: FirstMenuId + its place in the menu
constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

COLORREF colour(const layout::Rgb& c) { return RGB(c.r, c.g, c.b); }

// MSAA's word for an element's role, given by the program itself: Windows'
// own objects for buttons and labels say theirs, and Wine's do not.
long msaaRole(const Element& e) {
    switch (accessible::roleOf(e)) {
        case accessible::Role::Button: return ROLE_SYSTEM_PUSHBUTTON;
        case accessible::Role::Text: return ROLE_SYSTEM_STATICTEXT;
        case accessible::Role::Timer: return ROLE_SYSTEM_CLOCK;
        case accessible::Role::Graphic: return ROLE_SYSTEM_GRAPHIC;
        case accessible::Role::Pane: break;
    }
    return ROLE_SYSTEM_CLIENT;
}

}  // namespace

MainWindow::MainWindow(window::Controller& controller) : controller_(controller) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = windowProc;
    form.hInstance = instance;
    form.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    form.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), 0));
    form.lpszClassName = WindowClass;
    RegisterClassExW(&form);
    WNDCLASSEXW box{};
    box.cbSize = sizeof box;
    box.lpfnWndProc = boxProc;
    box.hInstance = instance;
    box.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    box.lpszClassName = BoxClass;
    RegisterClassExW(&box);

    arrow_ = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW, the desktop's own
    hwnd_ = CreateWindowExW(0, WindowClass, wide(layout::WindowCaption).c_str(), FormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
    if (!hwnd_) throw std::runtime_error("the main window could not be made");
    dpi_ = static_cast<int>(GetDpiForWindow(hwnd_));
    build();
    placeAll();
    setTimer1Enabled(true);  // on from the start; the run's start stops it until the clock is armed
}

MainWindow::~MainWindow() {
    notices_.reset();  // its annotation off, before its window goes with the main one
    if (hwnd_) DestroyWindow(hwnd_);
    for (auto& [key, handle] : fonts_) DeleteObject(handle);
    if (ground_) DeleteObject(ground_);
}

void MainWindow::build() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (auto [table, staff] : {std::pair{layout::windowElements(), false}, std::pair{layout::staffElements(), true}})
        for (const Element& e : table) {
            Item it;
            it.element = &e;
            it.staff = staff;
            it.caption = std::string(e.caption);
            it.visible = !(e.flags & layout::Hidden);
            it.face = e.colour;
            it.rect = layout::pixelRect(e);
            byKey_[keyOf(e.name, e.index)] = items_.size();
            items_.push_back(std::move(it));
        }

    // Windows of their own, labels at the bottom of the stack, then the
    // buttons and picture boxes from the bottom up.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        const Element& e = *it.element;
        if (it.staff) continue;
        const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(FirstItemId + static_cast<int>(i)));
        // An element that a screen reader reads is a window of its own, a
        // label too; one left out of the tree has none, so that no reader's
        // walk meets it.
        if (!accessible::inTree(e)) continue;
        if (e.kind == Kind::Label)
            it.hwnd = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0, 0, 0, 0, hwnd_, id,
                                      instance, nullptr);
        if (e.kind == Kind::Button) {
            it.hwnd = CreateWindowExW(0, L"BUTTON", wide(e.caption).c_str(),
                                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BS_OWNERDRAW, 0, 0, 0, 0,
                                      hwnd_, id, instance, nullptr);
            SetWindowSubclass(it.hwnd, buttonProc, 0, 0);
        }
        if (e.kind == Kind::PictureBox) {
            it.hwnd = CreateWindowExW(0, BoxClass, L"",
                                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (focus::takesFocus(e) ? WS_TABSTOP : 0),
                                      0, 0, 0, 0, hwnd_, id, instance, this);
        }
    }
    for (Item& it : items_)
        if (it.hwnd) SetWindowSubclass(it.hwnd, accessibleProc, 1, reinterpret_cast<DWORD_PTR>(&it));
    for (const Item& it : items_)
        if (it.hwnd && it.element->kind == Kind::Label)
            SetWindowPos(it.hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (const Item& it : items_)
        if (it.hwnd && it.element->kind != Kind::Label)
            SetWindowPos(it.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // The menu bar.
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
    SetMenu(hwnd_, bar);

    // Two elements have a tooltip.
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0,
                               0, hwnd_, nullptr, instance, nullptr);
    for (Item& it : items_) {
        if (it.element->tooltip.empty()) continue;
        std::wstring text = wide(it.element->tooltip);
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = static_cast<UINT_PTR>(&it - items_.data());
        tool.lpszText = text.data();
        if (it.element->kind == Kind::Button) {
            // The pointer over a button is the button's own.
            tool.uFlags |= TTF_IDISHWND;
            tool.uId = reinterpret_cast<UINT_PTR>(it.hwnd);
        }
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    for (Item& it : items_)
        if (it.element->kind == Kind::Label) it.designedWidth = captionWidth(it, it.caption);

    notices_ = std::make_unique<Notices>(hwnd_);
}

void MainWindow::placeAll() {
    pictures_ = std::make_unique<pictures::PictureSet>(dpi_ / 96.0);
    // The client area at the window's density, under the menu bar, which a
    // narrow screen may fold onto two lines.
    RECT outer{0, 0, dev(layout::px(layout::ClientWidth)), dev(layout::px(layout::ClientHeight))};
    AdjustWindowRectExForDpi(&outer, FormStyle, TRUE, 0, static_cast<UINT>(dpi_));
    outerSize_ = {outer.right - outer.left, outer.bottom - outer.top};
    SetWindowPos(hwnd_, nullptr, 0, 0, outerSize_.cx, outerSize_.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(hwnd_, &client);
    if (const int missing = dev(layout::px(layout::ClientHeight)) - client.bottom; missing != 0) {
        outerSize_.cy += missing;
        SetWindowPos(hwnd_, nullptr, 0, 0, outerSize_.cx, outerSize_.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (Item& it : items_) {
        if (!it.hwnd) continue;
        const RECT r = devRect(it.rect);
        SetWindowPos(it.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (it.element->kind == Kind::Button || it.element->kind == Kind::Label)
            SendMessageW(it.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font(it.element->font)), FALSE);
    }
    for (Item& it : items_)
        if (!it.element->tooltip.empty() && it.element->kind != Kind::Button) {
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.hwnd = hwnd_;
            tool.uId = static_cast<UINT_PTR>(&it - items_.data());
            tool.rect = devRect(it.rect);
            SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    groundStale_ = true;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

RECT MainWindow::devRect(const layout::Rect& r) const {
    return {dev(r.x), dev(r.y), dev(r.x + r.width), dev(r.y + r.height)};
}

HFONT MainWindow::font(const layout::Font& f) {
    const auto key = std::make_tuple(static_cast<int>(f.face), f.points, f.bold, dpi_);
    auto found = fonts_.find(key);
    if (found == fonts_.end()) found = fonts_.emplace(key, fontFor(f, dpi_)).first;
    return found->second;
}

// In logical pixels, as the layout's rule for labels sized to their text reckons.
int MainWindow::captionWidth(const Item& label, const std::string& text) {
    HDC dc = GetDC(hwnd_);
    HFONT measure = fontFor(label.element->font, 96);
    HGDIOBJ old = SelectObject(dc, measure);
    const std::wstring w = wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
    SelectObject(dc, old);
    DeleteObject(measure);
    ReleaseDC(hwnd_, dc);
    return size.cx;
}

MainWindow::Item& MainWindow::item(std::string_view name, int index) { return items_.at(byKey_.at(keyOf(name, index))); }

const MainWindow::Item& MainWindow::item(std::string_view name, int index) const {
    return items_.at(byKey_.at(keyOf(name, index)));
}

MainWindow::Item* MainWindow::itemOf(HWND hwnd) {
    return const_cast<Item*>(static_cast<const MainWindow*>(this)->itemOf(hwnd));
}

const MainWindow::Item* MainWindow::itemOf(HWND hwnd) const {
    if (!hwnd) return nullptr;
    for (const Item& it : items_)
        if (it.hwnd == hwnd) return &it;
    return nullptr;
}

HWND MainWindow::element(std::string_view name, int index) const { return item(name, index).hwnd; }

RECT MainWindow::place(std::string_view name, int index) const {
    const Item& it = item(name, index);
    layout::Rect r = it.rect;
    if (it.staff) r.x += layout::PictureBoxBorder, r.y += layout::PictureBoxBorder;
    return devRect(r);
}

void MainWindow::setEnabled(const Element& e, bool on) {
    Item& it = item(e);
    if (it.enabled == on) return;
    it.enabled = on;
    if (it.hwnd) EnableWindow(it.hwnd, on);
}

bool MainWindow::enabled(const Element& e) const { return item(e).enabled; }

void MainWindow::setVisible(const Element& e, bool on) {
    Item& it = item(e);
    if (it.visible == on) return;
    it.visible = on;
    if (it.hwnd) ShowWindow(it.hwnd, on ? SW_SHOWNA : SW_HIDE);
    if (it.staff) InvalidateRect(item("Picture2", layout::NoIndex).hwnd, nullptr, FALSE);
    else if (!it.hwnd) {
        groundStale_ = true;
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

bool MainWindow::visible(const Element& e) const { return item(e).visible; }

void MainWindow::setFace(const Element& e, layout::Rgb c) {
    Item& it = item(e);
    it.face = c;
    if (it.hwnd) InvalidateRect(it.hwnd, nullptr, FALSE);
}

layout::Rgb MainWindow::face(std::string_view name) const { return item(name, layout::NoIndex).face.value_or(layout::Rgb{}); }

void MainWindow::setCaption(const Element& e, const std::string& text) {
    Item& it = item(e);
    if (it.caption == text) return;
    const RECT before = devRect(it.rect);
    it.caption = text;
    // Only a label sized to its text is measured: the clock changes every second.
    if (it.element->flags & layout::AutoSize)
        it.rect = layout::grownRect(*it.element, captionWidth(it, text), it.designedWidth);
    const RECT after = devRect(it.rect);
    if (it.hwnd) {
        if (!EqualRect(&before, &after))
            SetWindowPos(it.hwnd, nullptr, after.left, after.top, after.right - after.left, after.bottom - after.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(it.hwnd, nullptr, FALSE);
        // What showed through where the label stood before.
        if (!EqualRect(&before, &after)) InvalidateRect(hwnd_, &before, FALSE);
    } else {
        groundStale_ = true;
        RECT both{};
        UnionRect(&both, &before, &after);
        InvalidateRect(hwnd_, &both, FALSE);
        // The labels over the surface show it through.
        for (const Item& over : items_)
            if (over.hwnd && over.element->kind == Kind::Label) InvalidateRect(over.hwnd, nullptr, FALSE);
    }
    if (!it.element->tooltip.empty()) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = hwnd_;
        tool.uId = static_cast<UINT_PTR>(&it - items_.data());
        tool.rect = after;
        SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

std::string MainWindow::caption(const Element& e) const { return item(e).caption; }

std::string MainWindow::accessibleName(std::string_view name, int index) const {
    const Item& it = item(name, index);
    if (!it.hwnd) return {};
    return utf8(windowText(it.hwnd));
}

std::string MainWindow::accessibleDescription(std::string_view name, int index) const {
    return utf8(*item(name, index).description);
}

// A screen reader reads an element's window text as its name.
void MainWindow::setAccessibleText(const Element& e, const window::AccessibleText& told) {
    Item& it = item(e);
    if (told.name && it.hwnd) SetWindowTextW(it.hwnd, wide(*told.name).c_str());
    if (told.description && *it.description != wide(*told.description)) {
        *it.description = wide(*told.description);
        if (it.hwnd) NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, it.hwnd, OBJID_CLIENT, CHILDID_SELF);
    }
}

void MainWindow::say(const std::string& notice) { notices_->say(wide(notice)); }

void MainWindow::tileBackground() {
    RECT outer{};
    GetWindowRect(hwnd_, &outer);
    // In twips at the designed density, as the layout reckons.
    const layout::Twips window{MulDiv(outer.right - outer.left, 96, dpi_) * layout::TwipsPerPixel,
                               MulDiv(outer.bottom - outer.top, 96, dpi_) * layout::TwipsPerPixel};
    const Item& box = item("Picture1", layout::NoIndex);
    const layout::Twips picture{box.rect.width * layout::TwipsPerPixel, box.rect.height * layout::TwipsPerPixel};
    for (layout::Twips corner : layout::tilePositions(window, picture))
        painted_.push_back({*box.element->picture, layout::px(corner.x), layout::px(corner.y)});
    groundStale_ = true;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void MainWindow::setTimer1Enabled(bool on) {
    if (on && !timerOn_) SetTimer(hwnd_, Timer1Id, events::Timer1Interval, nullptr);
    if (!on && timerOn_) KillTimer(hwnd_, Timer1Id);
    timerOn_ = on;
}

void MainWindow::showWindow() {
    // Everything the first paint needs is made before the window shows, and
    // that paint comes at once: no moment of an unpainted window.
    for (pictures::Picture picture : pictures::AllPictures) pictures_->bitmap(picture);
    if (groundStale_ || !ground_) paintGround();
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
    // puts back its part of that picture: the window's own, the first, over
    // its controls too. Then it is painted, the controls too, before it is
    // made the active window.
    drawFirstSight();
    SetWindowLongW(hwnd_, GWL_STYLE, GetWindowLongW(hwnd_, GWL_STYLE) & ~WS_CLIPCHILDREN);
    ShowWindow(hwnd_, SW_SHOWNA);
    SetWindowLongW(hwnd_, GWL_STYLE, GetWindowLongW(hwnd_, GWL_STYLE) | WS_CLIPCHILDREN);
    DeleteObject(firstSight_);
    firstSight_ = nullptr;
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    SetForegroundWindow(hwnd_);
}

// --- painting ---

void MainWindow::drawFirstSight() {
    RECT client{};
    GetClientRect(hwnd_, &client);
    HDC screen = GetDC(hwnd_);
    firstSight_ = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, firstSight_);
    HDC ground = CreateCompatibleDC(screen);
    HGDIOBJ oldGround = SelectObject(ground, ground_);
    BitBlt(dc, 0, 0, client.right, client.bottom, ground, 0, 0, SRCCOPY);
    SelectObject(ground, oldGround);
    DeleteDC(ground);
    // The controls from the bottom of the stack up, each as it paints itself.
    for (HWND child = GetWindow(GetWindow(hwnd_, GW_CHILD), GW_HWNDLAST); child; child = GetWindow(child, GW_HWNDPREV)) {
        if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        const Item* it = itemOf(child);
        if (!it) continue;
        POINT at{0, 0};
        MapWindowPoints(child, hwnd_, &at, 1);
        SetViewportOrgEx(dc, at.x, at.y, nullptr);
        if (it->element->kind == Kind::PictureBox) {
            paintBox(child, dc);
            continue;
        }
        // As the desktop asks an owner-drawn control to draw itself; no
        // control has the focus yet, none is pressed.
        DRAWITEMSTRUCT draw{};
        draw.CtlType = it->element->kind == Kind::Button ? ODT_BUTTON : ODT_STATIC;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = IsWindowEnabled(child) ? 0 : ODS_DISABLED;
        draw.hwndItem = child;
        draw.hDC = dc;
        GetClientRect(child, &draw.rcItem);
        if (draw.CtlType == ODT_BUTTON) drawButton(draw);
        else drawChildLabel(draw);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(hwnd_, screen);
}

// What the window or one of its controls shows in the whole window drawn
// before it shows, put where the desktop erases it; false when not showing.
bool MainWindow::eraseToFirstSight(HWND hwnd, HDC dc) const {
    if (!firstSight_) return false;
    POINT origin{0, 0};
    MapWindowPoints(hwnd, hwnd_, &origin, 1);
    RECT client{};
    GetClientRect(hwnd, &client);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, firstSight_);
    BitBlt(dc, 0, 0, client.right, client.bottom, source, origin.x, origin.y, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    return true;
}

void MainWindow::drawLabel(HDC dc, const Item& label, int dx, int dy) {
    const Element& e = *label.element;
    RECT r = devRect(label.rect);
    OffsetRect(&r, dx, dy);
    if (e.flags & layout::Border) {
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        InflateRect(&r, -1, -1);
    }
    const bool system = (e.flags & layout::SystemText) || !e.colour;
    SetTextColor(dc, system ? GetSysColor(COLOR_BTNTEXT) : colour(*e.colour));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, font(e.font));
    std::wstring text = wide(label.caption);
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r,
              DT_SINGLELINE | DT_NOPREFIX | DT_TOP | ((e.flags & layout::Centred) ? DT_CENTER : DT_LEFT));
    SelectObject(dc, old);
}

void MainWindow::paintGround() {
    RECT client{};
    GetClientRect(hwnd_, &client);
    HDC screen = GetDC(hwnd_);
    if (ground_) DeleteObject(ground_);
    ground_ = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, ground_);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    for (const Painted& p : painted_) pictures_->draw(dc, p.picture, dev(p.x), dev(p.y));
    // The labels and lines of the surface, from the bottom of the stack up.
    for (const Item& it : items_) {
        if (it.staff || it.hwnd || !it.visible) continue;
        if (it.element->kind == Kind::Label) drawLabel(dc, it, 0, 0);
        if (it.element->kind == Kind::Line) {
            const RECT r = devRect(it.rect);
            FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOWTEXT));
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(hwnd_, screen);
    groundStale_ = false;
}

void MainWindow::drawChildLabel(const DRAWITEMSTRUCT& draw) {
    Item* label = itemOf(draw.hwndItem);
    if (!label) return;
    if (groundStale_ || !ground_) paintGround();
    const RECT r = devRect(label->rect);
    HDC source = CreateCompatibleDC(draw.hDC);
    HGDIOBJ old = SelectObject(source, ground_);
    BitBlt(draw.hDC, 0, 0, r.right - r.left, r.bottom - r.top, source, r.left, r.top, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    drawLabel(draw.hDC, *label, -r.left, -r.top);
}

// A command button in graphical style: a raised face in its own colour, an
// optional picture centred above the caption, another one while disabled.
void MainWindow::drawButton(const DRAWITEMSTRUCT& draw) {
    Item* button = itemOf(draw.hwndItem);
    if (!button) return;
    const Element& e = *button->element;
    HDC dc = draw.hDC;
    RECT frame = draw.rcItem;
    const bool sunken = draw.itemState & ODS_SELECTED;
    const bool disabled = draw.itemState & ODS_DISABLED;
    HBRUSH face = CreateSolidBrush(button->face ? colour(*button->face) : GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &frame, face);
    DeleteObject(face);
    DrawEdge(dc, &frame, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const std::optional<pictures::Picture> shown = disabled && e.disabledPicture ? e.disabledPicture : e.picture;
    const pictures::Bitmap* picture = shown ? &pictures_->bitmap(*shown) : nullptr;
    HGDIOBJ oldFont = SelectObject(dc, font(e.font));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const std::wstring caption = wide(e.caption);
    const bool hasCaption = !caption.empty();
    const int captionHeight = hasCaption ? metrics.tmHeight : 0;
    const int gap = hasCaption && picture ? dev(2) : 0;
    const int shift = sunken ? dev(1) : 0;
    // The caption sits at the bottom; the picture is centred in the space above it.
    const int captionTop = height - captionHeight - dev(4) + shift;
    const int room = (hasCaption ? captionTop - gap : height) - shift;
    if (picture && *picture)
        pictures_->draw(dc, *shown, (width - picture->width) / 2 + shift,
                        std::max(dev(2), (room - picture->height) / 2) + shift);
    if (hasCaption) {
        SetBkMode(dc, TRANSPARENT);
        RECT r{shift, captionTop, width + shift, captionTop + captionHeight};
        const UINT format = DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
        if (disabled) {
            // Engraved, as a disabled caption looks on a raised face.
            RECT light = r;
            OffsetRect(&light, 1, 1);
            SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
            DrawTextW(dc, caption.c_str(), -1, &light, format);
            SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
        } else {
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        }
        DrawTextW(dc, caption.c_str(), -1, &r, format);
    }
    SelectObject(dc, oldFont);
    if (draw.itemState & ODS_FOCUS) {
        RECT focus = draw.rcItem;
        InflateRect(&focus, -dev(4), -dev(4));
        DrawFocusRect(dc, &focus);
    }
}

void MainWindow::paintBox(HWND box, HDC dc) {
    Item* it = itemOf(box);
    RECT r{};
    GetClientRect(box, &r);
    if (it) {
        const Element& e = *it->element;
        if (e.colour) {
            HBRUSH back = CreateSolidBrush(colour(*e.colour));
            FillRect(dc, &r, back);
            DeleteObject(back);
        } else {
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        }
        if (e.picture) pictures_->draw(dc, *e.picture, dev(layout::PictureBoxBorder), dev(layout::PictureBoxBorder));
        // The staff, from the bottom of the stack up.
        if (e.name == "Picture2")
            for (const Item& s : items_) {
                if (!s.staff || !s.visible) continue;
                const RECT at = place(s.element->name, s.element->index);
                if (s.element->kind == Kind::Line) {
                    FillRect(dc, &at, GetSysColorBrush(COLOR_WINDOWTEXT));
                } else {
                    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
                    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
                    HGDIOBJ oldPen = SelectObject(dc, pen);
                    Ellipse(dc, at.left, at.top, at.right, at.bottom);
                    SelectObject(dc, oldPen);
                    SelectObject(dc, oldBrush);
                    DeleteObject(pen);
                }
            }
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
        // A Tab stop shows that it has the focus, as the keys do.
        if (GetFocus() == box) {
            RECT focus = r;
            InflateRect(&focus, -dev(layout::PictureBoxBorder + 2), -dev(layout::PictureBoxBorder + 2));
            DrawFocusRect(dc, &focus);
        }
    }
}

// --- events ---

void MainWindow::click(const Item& button) {
    controller_.handle(events::Source::Click, button.element->name, button.element->index);
}

std::optional<focus::Control> MainWindow::controlOf(HWND hwnd) const {
    const Item* it = itemOf(hwnd);
    if (!it || it->staff) return std::nullopt;
    return focus::Control{it->element->name, it->element->index};
}

// The window draws the focus whatever moved it.
void MainWindow::setFocus(const focus::Control& control, bool) { SetFocus(element(control.element, control.index)); }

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

LRESULT CALLBACK MainWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->handle(message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::boxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && message == WM_PAINT) {
        PAINTSTRUCT ps;
        self->paintBox(hwnd, BeginPaint(hwnd, &ps));
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) InvalidateRect(hwnd, nullptr, FALSE);
    // A picture box that is a Tab stop takes the focus when clicked, as any control.
    if (message == WM_LBUTTONDOWN && (GetWindowLongW(hwnd, GWL_STYLE) & WS_TABSTOP)) SetFocus(hwnd);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A second click in quick succession is a click like the first, not a double
// click. A pointer passing over a button that is not being pressed is none of
// its business: the buttons draw no hover look, and the desktop's tracking of
// the pointer for one costs Wine a poll many times a second while it rests there.
LRESULT CALLBACK MainWindow::buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
    if (message == WM_MOUSEMOVE && GetCapture() != hwnd) return 0;
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::accessibleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR item) {
    if (message == WM_SETFOCUS)
        if (auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(GetParent(hwnd), GWLP_USERDATA)))
            if (const auto control = self->controlOf(hwnd)) self->controller_.focusArrived(*control);
    if (message == WM_ERASEBKGND)
        if (auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(GetParent(hwnd), GWLP_USERDATA));
            self && self->eraseToFirstSight(hwnd, reinterpret_cast<HDC>(wParam)))
            return 1;
    if (message == WM_GETOBJECT) {
        const Item& it = *reinterpret_cast<const Item*>(item);
        if (const LRESULT object = accessible::answerGetObject(hwnd, wParam, lParam, it.description, msaaRole(*it.element)))
            return object;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            if (groundStale_ || !ground_) paintGround();
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, ground_);
            const RECT& r = ps.rcPaint;
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, source, r.left, r.top, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
            EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            eraseToFirstSight(hwnd_, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_DRAWITEM: {
            const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (draw.CtlType == ODT_BUTTON) drawButton(draw);
            if (draw.CtlType == ODT_STATIC) drawChildLabel(draw);
            return TRUE;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (lParam == 0 && id >= FirstMenuId && id < FirstMenuId + static_cast<int>(std::size(layout::Menu))) {
                controller_.handle(events::Source::MenuClick, layout::Menu[id - FirstMenuId].name);
                return 0;
            }
            if (HIWORD(wParam) == BN_CLICKED)
                if (Item* button = itemOf(reinterpret_cast<HWND>(lParam)); button && button->element->kind == Kind::Button)
                    click(*button);
            return 0;
        }
        case WM_TIMER:
            if (wParam == Timer1Id) controller_.handle(events::Source::Tick, events::Timer1);
            return 0;
        case WM_SETCURSOR: {
            if (LOWORD(lParam) != HTCLIENT) break;
            const Item* under = itemOf(reinterpret_cast<HWND>(wParam));
            HCURSOR shown = nullptr;
            if (!under || under->element->kind == Kind::Label)
                shown = pictures_->cursor(layout::WindowPointer);
            else if (under->element->pointer)
                shown = pictures_->cursor(*under->element->pointer);
            else
                shown = arrow_;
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
            dpi_ = HIWORD(wParam);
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
